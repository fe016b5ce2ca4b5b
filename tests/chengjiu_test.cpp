// Achievements: every one is earned exactly at its goal and not a step before, once, with
// one message and one sound; during time away too; a hidden one shows its name only once
// earned; a record from before the achievements earns at first start what it holds.
#include "state/chengjiu.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>

#include "game_fixture.h"
#include "gear/wupin.h"
#include "screen/chengjiu_panel.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/save_store.h"
#include "state/slots.h"
#include "state/tables/zhuangbei_table.h"
#include "state/tally.h"

namespace fz::test {

namespace {
using json = nlohmann::json;

// Puts the figure an achievement is judged by at `v` (in the figure's own unit: seconds for
// the hours of time away and of fighting unbeaten), the way play would leave the record.
void set_figure(const chengjiu_gouzao& row, int64_t v) {
    dang& d = globe::cundang_data;
    TimeAndTotals& x = d.away();
    switch (row.measure) {
        case Measure::kills:
            x.kills = v;
            break;
        case Measure::gold:
            x.gold = v;
            break;
        case Measure::level:
            juse().level = itext(v);
            break;
        case Measure::maps:
            // Map 0 is where every game starts; the others were walked to.
            x.maps = std::vector<int64_t>{};
            for (int64_t m = 1; m < v; ++m) x.maps->push_back(m);
            break;
        case Measure::boss:
            x.won_maps = 0;
            if (v > 0) note_won_map(x, row.map);
            break;
        case Measure::crafts:
            x.crafts = v;
            break;
        case Measure::fusions:
            x.fusions = v;
            break;
        case Measure::fruit:
            d.add_sx = {itext(v / 2), "0", itext(v - v / 2)};
            break;
        case Measure::capped: {
            // The shop's six pieces, the first v at their cap.
            d.zhuangbei_sz.clear();
            const int zids[] = {0, 1, 2, 11, 12, 13};
            for (int k = 0; k < 6; ++k) {
                const auto& r = kZhuangbeiTable[static_cast<size_t>(zids[k])];
                d.zhuangbei_sz.push_back({itext(zids[k]), k < v ? r.max_level : "24", r.name, "0"});
            }
            break;
        }
        case Measure::away_hours:
            x.away_seconds = v;
            break;
        case Measure::unbeaten:
            x.unbeaten_since = d.tt - v;
            break;
        case Measure::defeats:
            x.defeats = v;
            break;
        case Measure::forge_fails:
            x.forge_fails = v;
            break;
        case Measure::purse:
            d.wp_sz.at(0) = itext(v);
            break;
    }
}

int64_t in_units(const chengjiu_gouzao& row) {
    bool hours = row.measure == Measure::away_hours || row.measure == Measure::unbeaten;
    return hours ? row.goal * 3600 : row.goal;
}

json listed(const std::string& reply, const std::string& id) {
    for (const json& a : json::parse(reply))
        if (a["id"] == id) return a;
    return json();
}

// The catalogue's row with this id: the rows' order may change, an id never does.
const chengjiu_gouzao& row_of(std::string_view id) {
    for (const chengjiu_gouzao& r : kChengjiuTable)
        if (id == r.id) return r;
    throw std::out_of_range("no achievement " + std::string(id));
}

size_t times_earned(const std::string& id) {
    const auto& x = globe::cundang_data.lixian;
    if (!x || !x->earned) return 0;
    size_t n = 0;
    for (const EarnedAt& e : *x->earned) n += e.id == id;
    return n;
}

class Chengjiu : public GameTest {
  protected:
    // A fresh game, started, with nothing earned.
    void start() {
        boot();
        cmd("click but[24]");
        ASSERT_EQ(globe::cundang_data.lixian.value_or(TimeAndTotals{}).earned, std::nullopt);
    }
    std::vector<std::string> announced() {
        return json::parse(cmd("messages")).get<std::vector<std::string>>();
    }
};

class EveryAchievement : public Chengjiu, public ::testing::WithParamInterface<size_t> {};

}  // namespace

TEST_P(EveryAchievement, IsEarnedAtItsGoalNotBeforeAndOnce) {
    const chengjiu_gouzao& row = kChengjiuTable[GetParam()];
    start();
    set_figure(row, in_units(row) - 1);
    globe::save();
    EXPECT_EQ(times_earned(row.id), 0u) << "one short of the goal";
    EXPECT_EQ(listed(cmd("achievements"), row.id)["earned"], false);
    // The news of the smaller goals passed on the way is taken off the screen.
    for (ui::Node* m : globe::texts_list) m->edit_group()->alpha = 0;

    const int clicks = audio().count(platform::Sound::achievement);
    set_figure(row, in_units(row));
    chengjiu::judge();
    EXPECT_EQ(times_earned(row.id), 1u) << "at the goal";
    json a = listed(cmd("achievements"), row.id);
    EXPECT_EQ(a["earned"], true);
    EXPECT_EQ(a["progress"], a["goal"]);
    EXPECT_EQ(a["name"], row.name);
    EXPECT_EQ(audio().count(platform::Sound::achievement), clicks + 1) << "one sound";
    EXPECT_EQ(announced(), std::vector<std::string>{std::string("获得成就:") + row.name});

    // Beyond the goal and judged again and again, it stays earned once and silent.
    set_figure(row, in_units(row) + 1);
    ticks(200);
    globe::save();
    EXPECT_EQ(times_earned(row.id), 1u);
    EXPECT_EQ(audio().count(platform::Sound::achievement), clicks + 1);
    // And so after a restart from the saved record.
    boot();
    cmd("click but[24]");
    const int start_sounds = audio().count(platform::Sound::achievement);
    ticks(50);
    EXPECT_EQ(times_earned(row.id), 1u);
    EXPECT_EQ(audio().count(platform::Sound::achievement), start_sounds);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryAchievement, ::testing::Range<size_t>(0, kChengjiuCount),
                         [](const auto& info) {
                             return std::string(kChengjiuTable[info.param].id);
                         });

TEST_F(Chengjiu, ADayUnbeatenComesWithTheClockAndADefeatStartsItAgain) {
    boot();
    cmd("click but[24]");
    auto& d = globe::cundang_data;
    d.tt = 100000;
    // A second short; within a tick the judgement comes before the clock's step.
    d.away().unbeaten_since = d.tt - 86400 + 1;
    ticks(50);
    EXPECT_EQ(times_earned("unbeaten_24"), 0u);
    ticks(50);
    EXPECT_EQ(times_earned("unbeaten_24"), 1u) << "judged once a second, without a save";
    EXPECT_EQ(chengjiu::progress(row_of("unbeaten_24")), 24);
    Tally::defeat();
    EXPECT_EQ(d.lixian->unbeaten_since, d.tt);
    EXPECT_EQ(listed(cmd("achievements"), "unbeaten_24")["earned"], true) << "earned stays";
    EXPECT_EQ(chengjiu::progress(row_of("unbeaten_24")), 0);
    // A record from before the achievements, with defeats, counts from its first start.
    d.lixian->unbeaten_since.reset();
    d.lixian->defeats = 3;
    chengjiu::judge();
    EXPECT_EQ(d.lixian->unbeaten_since, d.tt);
}

TEST_F(Chengjiu, ConsoleListsEarnedOnesFirstInTheirOwnShape) {
    start();
    set_figure(row_of("level_10"), 10);
    globe::cundang_data.away().kills = 1000;
    chengjiu::judge();
    json list = json::parse(cmd("achievements"));
    ASSERT_EQ(list.size(), kChengjiuCount);
    const std::vector<std::string> first{list[0]["id"], list[1]["id"], list[2]["id"]};
    EXPECT_EQ(first, (std::vector<std::string>{"kills_100", "kills_1k", "level_10"}));
    EXPECT_EQ(list[3]["earned"], false);
    for (const json& a : list) {
        std::vector<std::string> keys;
        for (auto it = a.begin(); it != a.end(); ++it) keys.push_back(it.key());
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(keys,
                  (std::vector<std::string>{"earned", "goal", "hidden", "id", "name", "progress"}));
        EXPECT_LE(a["progress"].get<int64_t>(), a["goal"].get<int64_t>());
    }
    EXPECT_EQ(listed(cmd("achievements"), "kills_10k")["progress"], 1000);
    EXPECT_EQ(cmd("achievements now"), "error: unexpected words after achievements: now");
    // Several at once make one message.
    EXPECT_EQ(announced(), std::vector<std::string>{"获得成就:初露锋芒 等3项"});
}

TEST_F(Chengjiu, HiddenOnesShowNeitherNameNorDeedUntilEarned) {
    start();
    const chengjiu_gouzao& row = row_of("defeats_100");
    ASSERT_TRUE(row.hidden);
    json a = listed(cmd("achievements"), row.id);
    EXPECT_EQ(a["hidden"], true);
    EXPECT_EQ(a["name"], "？？？");
    for (const auto& l : chengjiu::lines()) {
        if (l.row == &row) {
            EXPECT_EQ(l.miaoshu(), "隐藏成就,达成后揭晓");
        }
    }
    // The panel shows it as a secret too.
    ChengjiuPanel::show();
    bool seen = false;
    for (const auto& r : layout.chengjiu.rows)
        if (r.back->active_self() && r.name->text() == "？？？") seen = true;
    ChengjiuPanel::turn(10);
    for (const auto& r : layout.chengjiu.rows)
        if (r.back->active_self() && r.name->text() == "？？？") seen = true;
    EXPECT_TRUE(seen);

    set_figure(row, 100);
    ticks(50);
    // The open panel follows: its first row is now the one just earned.
    ChengjiuPanel::turn(-10);
    EXPECT_EQ(layout.chengjiu.rows.front().name->text(), "屡败屡战");
    EXPECT_EQ(layout.chengjiu.rows.front().progress->text(), "已达成");
    a = listed(cmd("achievements"), row.id);
    EXPECT_EQ(a["name"], "屡败屡战");
    EXPECT_EQ(a["hidden"], true);
}

TEST_F(Chengjiu, TimeAwayEarnsThemAndTheyAreAnnouncedAfterItsSummary) {
    start();
    globe::cundang_data.away().kills = 95;
    const int clicks = audio().count(platform::Sound::achievement);
    json away = json::parse(cmd("away 1200"));
    ASSERT_GE(away["kills"].get<int64_t>(), 5);
    EXPECT_EQ(times_earned("kills_100"), 1u);
    EXPECT_EQ(listed(cmd("achievements"), "kills_100")["earned"], true);
    // The summary is on the screen: the message waits for it.
    ticks(100);
    EXPECT_EQ(announced(), std::vector<std::string>{});
    EXPECT_EQ(audio().count(platform::Sound::achievement), clicks);
    EXPECT_GT(chengjiu::pending(), 0u);
    // The summary names it.
    const std::string summary_line = layout.offline.summary_lines.back()->text();
    EXPECT_EQ(summary_line.rfind("新成就:初露锋芒", 0), 0u) << summary_line;
    host->press(layout.offline.summary_close);
    ticks(50);
    auto seen = announced();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].rfind("获得成就:初露锋芒", 0), 0u) << seen[0];
    EXPECT_EQ(chengjiu::pending(), 0u);
}

TEST_F(Chengjiu, ALevel500SaveHasItsLevelAchievementsAtFirstStart) {
    boot();
    juse().level = "500";
    juse().ditu_in = "22";
    globe::cundang_data.jieduan = "1";
    // Stored as a game from before the achievements left it (a save of this game would
    // judge it on the way).
    globe::cundang_data.lixian.reset();
    JsonSaveLoadModule::SaveData(globe::cundang_data);
    boot();
    const std::string reply = cmd("achievements");
    for (const char* id : {"level_10", "level_50", "level_100", "level_500", "maps_5", "maps_10",
                           "maps_20", "stage_34"})
        EXPECT_EQ(listed(reply, id)["earned"], true) << id;
    for (const char* id : {"level_1000", "maps_38", "stage_37", "boss_30"})
        EXPECT_EQ(listed(reply, id)["earned"], false) << id;
    EXPECT_EQ(listed(reply, "level_1000")["progress"], 500);
    // The opening panel is up: the news waits for the start.
    EXPECT_EQ(announced(), std::vector<std::string>{});
    cmd("click but[24]");
    ticks(50);
    EXPECT_EQ(announced(), std::vector<std::string>{"获得成就:初出茅庐 等8项"});
}

TEST_F(Chengjiu, PlayCountsTheForgeTheFruitTheBossesAndTheMaps) {
    start();
    auto& d = globe::cundang_data;
    // The forge: 吞虹剑 from a full set at its cap.
    d.zhuangbei_sz = {{"0", "25", "铁剑", "0"},
                      {"1", "25", "头盔", "0"},
                      {"2", "25", "铠甲", "0"},
                      {"3", "10", "泣血", "0"}};
    d.wp_sz[0] = "5000";
    cmd("click but[23]");
    cmd("click but[22]/button[1]");
    EXPECT_EQ(d.lixian->crafts, 1);
    EXPECT_EQ(listed(cmd("achievements"), "crafts_1")["earned"], true);
    // 经验果实 are counted apart; the others show in the record's bonuses.
    d.wp_sz[5] = "4";
    d.wp_sz[2] = "6";
    wupin::wupin_dis();
    EXPECT_EQ(d.lixian->exp_fruit, std::nullopt);
    for (int item : {2, 5}) {
        for (size_t k = 0; k < wupin::wp_list.size(); ++k)
            if (wupin::wp_list[k] == item) wupin::wupin_xq(static_cast<int>(k));
        cmd("click but[11]");
    }
    EXPECT_EQ(d.lixian->exp_fruit, 4);
    EXPECT_EQ(chengjiu::progress(row_of("fruit_10")), 10);
    EXPECT_EQ(listed(cmd("achievements"), "fruit_10")["earned"], true);
    // A walk to map 1 and back keeps map 1.
    cmd("click but[5]");
    ASSERT_EQ(juse().ditu_in, "1");
    cmd("click but[6]");
    ASSERT_EQ(juse().ditu_in, "0");
    EXPECT_EQ(d.lixian->maps, std::vector<int64_t>{1});
}

}  // namespace fz::test
