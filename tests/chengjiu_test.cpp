// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Achievements: every one is earned exactly at its goal and not a step before, once, with
// one message and one sound; during time away too; a hidden one shows its name only once
// earned; a record from before the achievements earns at first start what it holds.
#include "state/chengjiu.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string_view>

#include "game_fixture.h"
#include "gear/wupin.h"
#include "screen/chengjiu_panel.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/save_store.h"
#include "state/slots.h"
#include "state/tables/ditu_table.h"
#include "state/tables/hecheng_table.h"
#include "state/tables/zhuangbei_table.h"
#include "state/tally.h"
#include "widgets/floating_text.h"

namespace fz::test {

namespace {
using json = nlohmann::json;

// Fruit counters holding `v` drops, none of a map at its cap (Measure::drops), or the first
// `v` ordinary maps at their cap and no other counter (Measure::drained). Every map is
// kept as walked, so the counters' maps earn no map goal of their own.
void set_drops(Measure m, int64_t v) {
    dang& d = globe::cundang_data;
    d.away().maps = std::vector<int64_t>{};
    for (int64_t k = 1; k < kDituCount; ++k) d.away().maps->push_back(k);
    for (auto& c : d.diaoluo) c.ls_sz = {"0", "0", "0", "0"};
    for (size_t map = 0; map < kDituTable.size() && v > 0; ++map) {
        if (kDituTable[map].boss()) continue;
        const int64_t cap = static_cast<int64_t>(map) + 6;
        for (auto& c : d.diaoluo.at(map).ls_sz) {
            const int64_t put = m == Measure::drained ? cap : std::min(v, cap - 1);
            c = itext(put);
            if (m == Measure::drops) v -= put;
        }
        if (m == Measure::drained) --v;
    }
}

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
        case Measure::played_hours:
            // The clock alone: the time without a defeat starts with it.
            d.tt = static_cast<int32_t>(v);
            x.unbeaten_since = d.tt;
            break;
        case Measure::boss_wins:
            x.boss_wins = std::vector<int64_t>(static_cast<size_t>(row.map) + 1, 0);
            x.boss_wins->back() = v;
            break;
        case Measure::drops:
        case Measure::drained:
            set_drops(row.measure, v);
            break;
    }
}

int64_t in_units(const chengjiu_gouzao& row) {
    bool hours = row.measure == Measure::away_hours || row.measure == Measure::unbeaten ||
                 row.measure == Measure::played_hours;
    return hours ? row.goal * 3600 : row.goal;
}

json listed(const std::string& reply, const std::string& id) {
    for (const json& a : json::parse(reply))
        if (a["id"] == id) return a;
    return json();
}

const chengjiu_gouzao& row_of(std::string_view id) {
    for (const chengjiu_gouzao& r : kChengjiuTable)
        if (r.id == id) return r;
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

// Read whenever the player glances up: four seconds at full opacity, a flood of other
// messages meanwhile included; the key to the panel carries a mark from then until the
// panel opens, whichever way it is opened.
TEST_F(Chengjiu, AnAnnouncementStaysFourSecondsAndMarksTheKeyUntilThePanelOpens) {
    start();
    ui::Node* mark = layout.chengjiu.mark;
    ASSERT_NE(mark, nullptr);
    ticks(1);
    EXPECT_FALSE(mark->active_self()) << "nothing earned yet";
    set_figure(row_of("level_10"), 10);
    chengjiu::judge();
    const std::string news = "获得成就:初出茅庐";
    auto showing = [&] {
        auto now = announced();
        return std::find(now.begin(), now.end(), news) != now.end();
    };
    ASSERT_TRUE(showing());
    int shown_ticks = 0;
    for (int t = 0; t < 400 && showing(); ++t) {
        ticks(1);
        if (t == 0) {
            EXPECT_TRUE(mark->active_self()) << "marked the tick it is earned";
        }
        // More messages than the pool holds: the ordinary ones give way.
        if (t == 20)
            for (size_t k = 0; k <= kMostMessages; ++k) globe::text_dis_f("金币不足!", 80);
        shown_ticks += showing();
    }
    EXPECT_GE(shown_ticks, 200);
    EXPECT_LE(shown_ticks, 202) << "and then it goes";
    EXPECT_TRUE(mark->active_self()) << "the mark outlasts the message";

    cmd("key T");
    ASSERT_TRUE(host->press(layout.chengjiu.open));
    EXPECT_FALSE(mark->active_self()) << "gone as the panel opens";
    ticks(60);
    EXPECT_FALSE(mark->active_self());
    // Earned again later, it comes back; opened by its letter, it goes.
    globe::cundang_data.away().kills = 100;
    chengjiu::judge();
    ticks(1);
    EXPECT_TRUE(mark->active_self());
    ChengjiuPanel::show();
    EXPECT_FALSE(mark->active_self());
}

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

// A record that never lost counts from the clock's start, one whose defeats have no date
// from now; a last defeat after the clock (a record from elsewhere) is no time unbeaten, and
// no less than none.
TEST_F(Chengjiu, TheTimeUnbeatenCountsFromTheClockAndNeverBelowNone) {
    start();
    auto& d = globe::cundang_data;
    d.tt = 24 * 3600;
    d.away().defeats = 0;
    d.away().unbeaten_since.reset();
    chengjiu::judge();
    EXPECT_EQ(d.away().unbeaten_since, std::nullopt) << "no defeat to date";
    EXPECT_EQ(chengjiu::progress(row_of("unbeaten_24")), 24);
    // One defeat without its date: the time unbeaten starts now.
    d.away().defeats = 1;
    chengjiu::judge();
    EXPECT_EQ(d.away().unbeaten_since, d.tt);
    EXPECT_EQ(chengjiu::progress(row_of("unbeaten_24")), 0);
    d.away().unbeaten_since = d.tt + 3 * 3600;
    EXPECT_EQ(chengjiu::progress(row_of("unbeaten_24")), 0);
}

// One earned alone is announced by its name; two at once by the first and their count.
TEST_F(Chengjiu, TheAnnouncementCountsWhatCameAtOnce) {
    const std::pair<int64_t, const char*> cases[] = {{100, "获得成就:初露锋芒"},
                                                     {1000, "获得成就:初露锋芒 等2项"}};
    for (const auto& [kills, message] : cases) {
        SCOPED_TRACE(kills);
        start();
        globe::cundang_data.away().kills = kills;
        // Before the second's judgement the list holds each figure at its goal.
        const auto lines = chengjiu::lines();
        const auto kills_100 = std::find_if(lines.begin(), lines.end(), [](const auto& l) {
            return std::string_view(l.row->id) == "kills_100";
        });
        ASSERT_NE(kills_100, lines.end());
        EXPECT_EQ(kills_100->progress, 100);
        chengjiu::judge();
        EXPECT_EQ(announced(), std::vector<std::string>{message});
    }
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
    const chengjiu_gouzao& hidden = row_of("defeats_100");
    ASSERT_TRUE(hidden.hidden);
    json a = listed(cmd("achievements"), hidden.id);
    EXPECT_EQ(a["hidden"], true);
    EXPECT_EQ(a["name"], "？？？");
    for (const auto& l : chengjiu::lines()) {
        if (l.row == &hidden) {
            EXPECT_EQ(l.miaoshu(), "隐藏成就,达成后揭晓");
        }
    }
    // The panel shows it as a secret too.
    ChengjiuPanel::show();
    bool seen = false;
    for (int page = 0; page < ChengjiuPanel::pages(); ++page, ChengjiuPanel::turn(1))
        for (const auto& r : layout.chengjiu.rows)
            if (r.back->active_self() && r.name->text() == "？？？") seen = true;
    EXPECT_TRUE(seen);

    set_figure(hidden, 100);
    ticks(50);
    // The open panel follows: its first row is now the one just earned.
    ChengjiuPanel::turn(-ChengjiuPanel::pages());
    EXPECT_EQ(layout.chengjiu.rows.front().name->text(), "屡败屡战");
    EXPECT_EQ(layout.chengjiu.rows.front().progress->text(), "已达成");
    a = listed(cmd("achievements"), hidden.id);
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
    for (const char* id : {"level_10", "level_20", "level_30", "level_40", "level_50", "level_60",
                           "level_70", "level_80", "level_90", "level_100", "level_200",
                           "level_500", "maps_5", "maps_10", "maps_20", "stage_34"})
        EXPECT_EQ(listed(reply, id)["earned"], true) << id;
    for (const char* id : {"level_1000", "maps_38", "stage_37", "boss_30"})
        EXPECT_EQ(listed(reply, id)["earned"], false) << id;
    EXPECT_EQ(listed(reply, "level_1000")["progress"], 500);
    // The opening panel is up: the news waits for the start.
    EXPECT_EQ(announced(), std::vector<std::string>{});
    cmd("click but[24]");
    ticks(50);
    EXPECT_EQ(announced(), std::vector<std::string>{"获得成就:初出茅庐 等16项"});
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

namespace {
// Whether a walk over the grid from map 0 reaches `to` without setting foot on `avoid`.
bool reaches(int to, int avoid) {
    if (avoid == 0) return false;
    std::vector<bool> seen(kDituTable.size());
    std::vector<int> todo{0};
    seen[0] = true;
    while (!todo.empty()) {
        int m = todo.back();
        todo.pop_back();
        if (m == to) return true;
        for (int t : kDituTable[static_cast<size_t>(m)].id_sz)
            if (t >= 0 && t != avoid && !seen[static_cast<size_t>(t)]) {
                seen[static_cast<size_t>(t)] = true;
                todo.push_back(t);
            }
    }
    return false;
}

int map_named(std::string_view name) {
    for (size_t m = 0; m < kDituTable.size(); ++m)
        if (kDituTable[m].name == name) return static_cast<int>(m);
    throw std::out_of_range("no map " + std::string(name));
}
}  // namespace

// Standing on a map, a record shows it walked every map that no walk there can go round,
// and none that one can: for every map of the table, bosses and the ones at the end too.
TEST_F(Chengjiu, EveryMapStoodOnKeepsTheMapsOnTheWayThere) {
    start();
    auto& d = globe::cundang_data;
    for (int m = 0; m < kDituCount; ++m) {
        SCOPED_TRACE(kDituTable[static_cast<size_t>(m)].name);
        d.away().maps.reset();
        d.away().won_maps = 0;
        juse().ditu_in = itext(m);
        chengjiu::judge();
        std::set<int64_t> kept{0};
        for (int64_t k : d.away().maps.value_or(std::vector<int64_t>{})) kept.insert(k);
        EXPECT_TRUE(kept.count(m));
        for (int v = 1; v < kDituCount; ++v)
            if (v != m) {
                EXPECT_EQ(kept.count(v) == 1, !reaches(m, v))
                    << kDituTable[static_cast<size_t>(v)].name;
            }
        EXPECT_EQ(chengjiu::progress(row_of("maps_38")), static_cast<int64_t>(kept.size()));
    }
    // The last stage boss lies beyond the first: the way there leads through 赤壁龙渊, and
    // past none of the bosses at the dead ends.
    d.away().maps.reset();
    juse().ditu_in = itext(map_named("七星灯冢"));
    chengjiu::judge();
    const auto& kept = d.away().maps.value();
    EXPECT_NE(std::find(kept.begin(), kept.end(), map_named("赤壁龙渊")), kept.end());
    EXPECT_EQ(std::find(kept.begin(), kept.end(), map_named("黄巾寨")), kept.end());
}

// A map whose fruit a fight dropped was stood on, wherever it lies: a record kept its
// counters before the achievements kept the maps.
TEST_F(Chengjiu, AMapWhoseFruitDroppedWasStoodOn) {
    start();
    auto& d = globe::cundang_data;
    const int far = map_named("官渡");
    ASSERT_EQ(juse().ditu_in, "0") << "nowhere on the way to where the character stands";
    d.away().maps.reset();
    d.diaoluo.at(static_cast<size_t>(far)).ls_sz = {"0", "1", "0", "0"};
    chengjiu::judge();
    const auto kept = d.away().maps.value_or(std::vector<int64_t>{});
    EXPECT_NE(std::find(kept.begin(), kept.end(), far), kept.end());
    // A counter at nothing tells nothing.
    d.away().maps.reset();
    d.diaoluo.at(static_cast<size_t>(far)).ls_sz = {"0", "0", "0", "0"};
    chengjiu::judge();
    const auto none = d.away().maps.value_or(std::vector<int64_t>{});
    EXPECT_EQ(std::find(none.begin(), none.end(), far), none.end());
}

// The record's counts read as they stand: a whole number exactly, however large, and one
// with a fraction (the fruit's bonus) toward zero.
TEST_F(Chengjiu, TheRecordsCountsReadAsTheyStand) {
    start();
    auto& d = globe::cundang_data;
    d.wp_sz.at(0) = "987654321";
    EXPECT_EQ(chengjiu::progress(row_of("purse_1m")), 987654321);
    d.add_sx = {"0", "0", "2.75"};
    d.away().exp_fruit.reset();
    EXPECT_EQ(chengjiu::progress(row_of("fruit_10")), 2);
}

// A boss the record counts as won once is beaten, though no won wave of its map was kept.
TEST_F(Chengjiu, ABossCountedAsWonOnceIsBeaten) {
    start();
    auto& x = globe::cundang_data.away();
    const int map = map_named("鬼嚎坡");
    x.won_maps = 0;
    x.boss_wins = std::vector<int64_t>(static_cast<size_t>(map) + 1, 0);
    EXPECT_EQ(chengjiu::progress(row_of("boss_33")), 0);
    x.boss_wins->back() = 1;
    EXPECT_EQ(chengjiu::progress(row_of("boss_33")), 1);
}

namespace {
struct StageCase {
    const char* jieduan;
    bool first, last;  // the stage bosses it shows beaten
};
void PrintTo(const StageCase& c, std::ostream* os) {
    *os << "jieduan " << c.jieduan;
}
class StageRecord : public Chengjiu, public ::testing::WithParamInterface<StageCase> {};
}  // namespace

// The stage a record has reached shows the stage bosses behind it, though no wave won there
// was kept.
TEST_P(StageRecord, ShowsTheStageBossesBehindIt) {
    const StageCase& c = GetParam();
    start();
    auto& d = globe::cundang_data;
    d.jieduan = c.jieduan;
    d.away().won_maps = 0;
    d.away().boss_wins.reset();
    EXPECT_EQ(chengjiu::progress(row_of("stage_34")), c.first ? 1 : 0);
    EXPECT_EQ(chengjiu::progress(row_of("stage_37")), c.last ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Chengjiu, StageRecord,
                         ::testing::Values(StageCase{"0", false, false},
                                           StageCase{"1", true, false}, StageCase{"2", true, true}),
                         [](const auto& info) {
                             return std::string("stage_") + info.param.jieduan;
                         });

// The catalogue's map rows follow the map table: all the maps is as many as the table holds,
// and a boss row names a boss map, its boss in its line.
TEST(ChengjiuTable, MapRowsFollowTheMapTable) {
    const chengjiu_gouzao& all = row_of("maps_38");
    EXPECT_EQ(all.goal, kDituCount);
    EXPECT_EQ(std::string(all.miaoshu), "到过全部" + std::to_string(kDituCount) + "张地图");
    for (const chengjiu_gouzao& r : kChengjiuTable) {
        if (r.measure != Measure::boss) continue;
        SCOPED_TRACE(r.id);
        ASSERT_GE(r.map, 0);
        ASSERT_LT(r.map, kDituCount);
        const ditu_gouzao& boss = kDituTable[static_cast<size_t>(r.map)];
        EXPECT_TRUE(boss.boss());
        EXPECT_NE(std::string_view(r.miaoshu).find(boss.gw_name), std::string_view::npos);
        const bool stage =
            boss.kind == MapKind::stage_one_end || boss.kind == MapKind::stage_two_end;
        EXPECT_EQ(std::string(r.id), (stage ? "stage_" : "boss_") + std::to_string(r.map));
    }
}

// An item only one boss drops, held, tells that the boss fell.
TEST_F(Chengjiu, ABossesOwnDropHeldIsItsBossBeaten) {
    int seen = 0;
    for (int m = 0; m < kDituCount; ++m) {
        const ditu_gouzao& r = kDituTable[static_cast<size_t>(m)];
        auto drops_item = [&](const ditu_gouzao& o) {
            return o.boss() && o.diao_style == "wp" && to_i(o.diao_lv) > 0 &&
                   o.diao_id == r.diao_id;
        };
        if (!drops_item(r) || std::count_if(kDituTable.begin(), kDituTable.end(), drops_item) != 1)
            continue;
        SCOPED_TRACE(r.name);
        ++seen;
        start();
        globe::cundang_data.wp_sz.at(static_cast<size_t>(to_i(r.diao_id))) = "1";
        chengjiu::judge();
        for (const chengjiu_gouzao& a : kChengjiuTable)
            if (a.measure == Measure::boss) {
                EXPECT_EQ(times_earned(a.id), a.map == m ? 1u : 0u) << a.id;
            }
    }
    EXPECT_GT(seen, 0) << "no boss of the table drops an item";
}

// --- The forge work a record from before the achievements shows in its bag ---

namespace {
struct OlderBagCase {
    const char* what;
    std::vector<Zid> bag;
    int64_t crafts_kept;  // the record's own count, -1: none (a record from before it)
    int64_t crafts, fusions;
    int64_t fusions_kept = -1;  // likewise
};
void PrintTo(const OlderBagCase& c, std::ostream* os) {
    *os << c.what;
}

class OlderRecord : public Chengjiu {
  protected:
    // Stores a record from before the achievements holding these pieces and starts the game
    // on it, as a player updating would.
    void start_on_older_bag(const std::vector<Zid>& bag, int64_t crafts_kept,
                            int64_t fusions_kept = -1);
};

void OlderRecord::start_on_older_bag(const std::vector<Zid>& bag, int64_t crafts_kept,
                                     int64_t fusions_kept) {
    boot();
    dang& d = globe::cundang_data;
    d.zhuangbei_sz.clear();
    for (Zid z : bag) {
        const gouzao_zb& r = kZhuangbeiTable.at(static_cast<size_t>(+z));
        d.zhuangbei_sz.push_back({itext(+z), "1", r.name, "0"});
    }
    d.lixian.reset();
    if (crafts_kept >= 0) d.away().crafts = crafts_kept;
    if (fusions_kept >= 0) d.away().fusions = fusions_kept;
    JsonSaveLoadModule::SaveData(d);
    boot();
}

class OlderBag : public OlderRecord, public ::testing::WithParamInterface<OlderBagCase> {};
}  // namespace

TEST_P(OlderBag, CountsTheCraftsAndFusionsItsPiecesTook) {
    const OlderBagCase& c = GetParam();
    start_on_older_bag(c.bag, c.crafts_kept, c.fusions_kept);
    EXPECT_EQ(chengjiu::progress(row_of("crafts_10")), c.crafts);
    EXPECT_EQ(chengjiu::progress(row_of("fusions_5")), c.fusions);
    const std::string reply = cmd("achievements");
    EXPECT_EQ(listed(reply, "crafts_1")["earned"], c.crafts >= 1);
    EXPECT_EQ(listed(reply, "fusions_5")["earned"], c.fusions >= 5);
}

INSTANTIATE_TEST_SUITE_P(
    Forge, OlderBag,
    ::testing::Values(
        OlderBagCase{"shop_and_drops_only", {Zid::tiejian, Zid::qixue, Zid::fangtian}, -1, 0, 0},
        OlderBagCase{"one_craft", {Zid::tunhong}, -1, 1, 0},
        // Each piece its own craft: the counts add up over the bag.
        OlderBagCase{"two_crafts", {Zid::panshi, Zid::longdan}, -1, 2, 0},
        // 遇强则强 is made of three crafted pieces.
        OlderBagCase{"yuqiang", {Zid::yuqiang}, -1, 4, 0},
        OlderBagCase{"yuqiang_and_longdan", {Zid::yuqiang, Zid::longdan}, -1, 5, 0},
        // A fused stage shows the craft of its first stage and every fusion before it.
        OlderBagCase{"jueshi_3", {Zid::jueshi_3}, -1, 1, 2},
        OlderBagCase{"jueshi_6", {Zid::jueshi_6, Zid::tunhong}, -1, 2, 5},
        // Fusions are one family's road: two stages held show the furthest, not the sum.
        OlderBagCase{"two_stages_held", {Zid::jueshi_3, Zid::jueshi_2}, -1, 2, 2},
        // A count the record keeps stands when it is higher than what the bag shows, and
        // gives way when it is lower.
        OlderBagCase{"kept_count_higher", {Zid::yuqiang}, 7, 7, 0},
        OlderBagCase{"kept_count_lower", {Zid::yuqiang}, 1, 4, 0},
        // Likewise the fusions: the higher of the two, never their sum.
        OlderBagCase{"kept_fusions_higher", {Zid::jueshi_3}, -1, 1, 4, 4},
        OlderBagCase{"kept_fusions_lower", {Zid::jueshi_3}, -1, 1, 2, 1}),
    [](const auto& info) { return std::string(info.param.what); });

// --- The bosses a record from before the achievements shows in its bag ---

namespace {
struct BagBossesCase {
    const char* what;
    Zid piece;
    std::vector<const char*> bosses;  // the maps whose boss it shows beaten
};
void PrintTo(const BagBossesCase& c, std::ostream* os) {
    *os << c.what;
}

// The boss maps whose drop the piece is, or whose drops went into it: its recipe's parts,
// the stage it was made from and the stones it took.
std::set<int> bosses_on_the_road(Zid piece, int depth = 0) {
    std::set<int> out;
    if (piece == Zid::none || depth > +Recipe::count) return out;
    auto drops = [&](const char* style, int id) {
        for (size_t m = 0; m < kDituTable.size(); ++m) {
            const ditu_gouzao& r = kDituTable[m];
            if (r.boss() && r.diao_style == style && to_i(r.diao_id) == id && to_i(r.diao_lv) > 0)
                out.insert(static_cast<int>(m));
        }
    };
    drops("wq", +piece);
    for (const hecheng_gouzao& r : kHechengTable) {
        if (r.result != piece || r.kind == RecipeKind::upgrade) continue;
        for (Zid part : r.parts) out.merge(bosses_on_the_road(part, depth + 1));
        out.merge(bosses_on_the_road(r.stage, depth + 1));
        if (r.stones > 0) drops("wp", +r.stone);
    }
    return out;
}

class OlderBagBosses : public OlderRecord, public ::testing::WithParamInterface<BagBossesCase> {};
}  // namespace

// Held alone, the piece shows its bosses beaten and no other: each one a boss whose drop lies
// on the piece's road.
TEST_P(OlderBagBosses, ShowsTheBossesWhoseDropsItTook) {
    const BagBossesCase& c = GetParam();
    std::set<int> want;
    for (const char* name : c.bosses) want.insert(map_named(name));
    const std::set<int> road = bosses_on_the_road(c.piece);
    for (int m : want) EXPECT_TRUE(road.count(m)) << kDituTable[static_cast<size_t>(m)].name;
    start_on_older_bag({c.piece}, -1);
    for (const chengjiu_gouzao& a : kChengjiuTable)
        if (a.measure == Measure::boss) {
            EXPECT_EQ(chengjiu::progress(a), want.count(a.map) ? 1 : 0) << a.id;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Forge, OlderBagBosses,
    ::testing::Values(
        BagBossesCase{"qixue", Zid::qixue, {"黄巾寨"}},
        BagBossesCase{"tunhong", Zid::tunhong, {"黄巾寨"}},
        BagBossesCase{"kuanggu", Zid::kuanggu, {"濮阳火狱"}},
        BagBossesCase{"panshi", Zid::panshi, {"濮阳火狱"}},
        BagBossesCase{"xunjie", Zid::xunjie, {"官渡"}},
        BagBossesCase{"zhuiyue", Zid::zhuiyue, {"官渡"}},
        // 遇强则强 and 龙胆 took the three drops' road and 龙魂晶石.
        BagBossesCase{"yuqiang", Zid::yuqiang, {"黄巾寨", "濮阳火狱", "官渡", "鬼嚎坡"}},
        BagBossesCase{"longdan", Zid::longdan, {"黄巾寨", "濮阳火狱", "官渡", "鬼嚎坡"}},
        BagBossesCase{"fangtian", Zid::fangtian, {"建业王座"}},
        BagBossesCase{"jueshi", Zid::jueshi, {"建业王座"}},
        // The fused stages took 融合石 too; what each fusion's own material shows is not
        // claimed.
        BagBossesCase{"jueshi_2", Zid::jueshi_2, {"建业王座", "赤壁火舟"}},
        BagBossesCase{"jueshi_3", Zid::jueshi_3, {"建业王座", "赤壁火舟"}},
        BagBossesCase{"jueshi_4", Zid::jueshi_4, {"建业王座", "赤壁火舟"}},
        BagBossesCase{"jueshi_5", Zid::jueshi_5, {"建业王座", "赤壁火舟"}},
        BagBossesCase{"jueshi_6", Zid::jueshi_6, {"建业王座", "赤壁火舟"}},
        // Bought pieces show nothing.
        BagBossesCase{"tiejian", Zid::tiejian, {}},
        BagBossesCase{"jipin_jian", Zid::jipin_jian, {}}),
    [](const auto& info) { return std::string(info.param.what); });

class EveryRecipeResult : public OlderRecord, public ::testing::WithParamInterface<Recipe> {};

TEST_P(EveryRecipeResult, ShowsTheWorkOfItsRecipe) {
    const hecheng_gouzao& r = kHechengTable.at(static_cast<size_t>(+GetParam()));
    start_on_older_bag({r.result}, -1);
    const int64_t crafts = chengjiu::progress(row_of("crafts_10"));
    const int64_t fusions = chengjiu::progress(row_of("fusions_5"));
    switch (r.kind) {
        case RecipeKind::craft:
        case RecipeKind::upgrade:
            EXPECT_GE(crafts, 1);
            EXPECT_EQ(fusions, 0);
            break;
        case RecipeKind::fusion: {
            // One fusion more than its stage shows, and the same crafts.
            start_on_older_bag({r.stage}, -1);
            EXPECT_EQ(fusions, chengjiu::progress(row_of("fusions_5")) + 1);
            EXPECT_EQ(crafts, chengjiu::progress(row_of("crafts_10")));
            EXPECT_GE(crafts, 1);
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Forge, EveryRecipeResult, ::testing::ValuesIn([] {
                             std::vector<Recipe> out;
                             for (int r = 0; r < +Recipe::count; ++r)
                                 out.push_back(static_cast<Recipe>(r));
                             return out;
                         }()),
                         [](const auto& info) { return "recipe_" + std::to_string(+info.param); });

}  // namespace fz::test
