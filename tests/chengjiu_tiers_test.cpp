// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The long game's achievements: an idle player on a mid-game map earns a new one at least
// every eight hours for sixty hours; the panel's nearest goals are the open ones nearest by
// share; the boss wins the tiers count are kept by the record.
#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>

#include "game_fixture.h"
#include "screen/chengjiu_panel.h"
#include "screen/offline.h"
#include "state/chengjiu.h"
#include "state/globe.h"
#include "state/lixian_data.h"
#include "state/numtext.h"
#include "state/save_store.h"
#include "state/tables/ditu_table.h"

namespace fz::test {

namespace {
using json = nlohmann::json;

constexpr int64_t kHour = 3600;
constexpr int64_t kMostGap = 8 * kHour;
constexpr int kIdleMap = 19;

const chengjiu_gouzao& row_of(std::string_view id) {
    for (const chengjiu_gouzao& r : kChengjiuTable)
        if (r.id == id) return r;
    throw std::out_of_range("no achievement " + std::string(id));
}

class ChengjiuTiers : public GameTest {
  protected:
    // A player halfway through the first stage, as a greedy one gets there: level 45 on map
    // 19 with the three shop pieces at their cap and the fruit of every map before it
    // dropped in full and eaten; the all-time figures start from nothing, as in a record
    // from before they were kept. Started, fighting.
    void start_mid_game() {
        boot();
        dang& d = globe::cundang_data;
        juse().level = "45";
        juse().ditu_in = itext(kIdleMap);
        juse().jy = "0.0";
        d.zhuangbei_sz = {
            {"0", "25", "铁剑", "0"}, {"1", "25", "头盔", "0"}, {"2", "25", "铠甲", "0"}};
        int64_t each = 0;
        for (int m = 0; m < kIdleMap; ++m) {
            const std::string cap = itext(m + 6);
            d.diaoluo.at(static_cast<size_t>(m)).ls_sz = {cap, cap, cap, cap};
            each += m + 6;
        }
        d.add_sx = {itext(each), itext(each), itext(each)};
        d.lixian.reset();
        JsonSaveLoadModule::SaveData(d);
        boot();
        cmd("click but[24]");
        ASSERT_EQ(juse().ditu_in, itext(kIdleMap));
    }

    // The game-clock second each achievement was earned at, by id.
    std::map<std::string, int64_t> arrivals() {
        std::map<std::string, int64_t> out;
        const auto& x = globe::cundang_data.lixian;
        if (x && x->earned)
            for (const EarnedAt& e : *x->earned) out.emplace(e.id, e.tt);
        return out;
    }

    // The longest stretch of game time from `from` to `to` without a new achievement.
    static int64_t longest_gap(const std::map<std::string, int64_t>& got, int64_t from, int64_t to,
                               std::string& where) {
        std::vector<int64_t> at{from, to};
        for (const auto& [id, tt] : got)
            if (tt > from && tt <= to) at.push_back(tt);
        std::sort(at.begin(), at.end());
        int64_t most = 0;
        for (size_t i = 1; i < at.size(); ++i)
            if (at[i] - at[i - 1] > most) {
                most = at[i] - at[i - 1];
                where = "from " + std::to_string((at[i - 1] - from) / 60) + " min to " +
                        std::to_string((at[i] - from) / 60) + " min";
            }
        return most;
    }
};
}  // namespace

// The figures' rates over two idle hours, laid against the tiers' goals: from every hour of
// the sixty on, some goal is reached within eight hours, without counting the time away
// (live play earns none of it).
TEST_F(ChengjiuTiers, TheRatesOfTwoIdleHoursReachAGoalEveryEightHoursOfSixty) {
    start_mid_game();
    Offline::cap_seconds = 2 * kHour;
    const TimeAndTotals before = globe::cundang_data.away();
    json away = json::parse(cmd("away " + std::to_string(2 * kHour)));
    ASSERT_EQ(away["seconds"], 2 * kHour);
    ASSERT_EQ(away["defeats"], 0) << "the mid-game map is held";
    const TimeAndTotals& after = globe::cundang_data.away();
    const double hours = 2;
    // Per hour of idling: kills and gold as fought; the clock, the time away and the time
    // without a defeat one hour each.
    const double kills = static_cast<double>(after.kills - before.kills) / hours;
    const double gold = static_cast<double>(after.gold - before.gold) / hours;
    ASSERT_GT(kills, 0);
    std::vector<double> at;  // hours from the start at which an open goal is reached
    for (const chengjiu_gouzao& r : kChengjiuTable) {
        const double goal = static_cast<double>(r.goal);
        switch (r.measure) {
            case Measure::kills:
                at.push_back(goal / kills);
                break;
            case Measure::gold:
                at.push_back(goal / gold);
                break;
            case Measure::played_hours:
            case Measure::unbeaten:
                at.push_back(goal);
                break;
            default:
                break;
        }
    }
    std::sort(at.begin(), at.end());
    for (int h = 0; h < 60; ++h) {
        auto next = std::upper_bound(at.begin(), at.end(), static_cast<double>(h));
        ASSERT_NE(next, at.end()) << "no goal after hour " << h;
        EXPECT_LE(*next - h, 8.0) << "after hour " << h << " the next goal is at " << *next;
    }
}

// Sixty hours of idling on the mid-game map, played as time away (the same ticks as play):
// no stretch of eight hours passes without a new achievement.
TEST_F(ChengjiuTiers, SixtyIdleHoursOnAMidGameMapBringOneEveryEightHours) {
    start_mid_game();
    const int64_t from = globe::cundang_data.tt;
    Offline::cap_seconds = 60 * kHour;
    json away = json::parse(cmd("away " + std::to_string(60 * kHour)));
    ASSERT_EQ(away["seconds"], 60 * kHour);
    ASSERT_EQ(away["defeats"], 0);
    const int64_t to = globe::cundang_data.tt;
    ASSERT_EQ(to - from, 60 * kHour);
    const auto got = arrivals();
    std::string where;
    EXPECT_LE(longest_gap(got, from, to, where), kMostGap) << where;
    // Kills, gold and the clock each brought some.
    for (const char* id : {"kills_20k", "gold_500k", "played_48", "away_50"})
        EXPECT_TRUE(got.count(id)) << id;
}

TEST_F(ChengjiuTiers, TheNearestAreTheOpenOnesNearestByShareWithoutEarnedOrHidden) {
    boot();
    cmd("click but[24]");
    dang& d = globe::cundang_data;
    TimeAndTotals& x = d.away();
    // kills_100 earned; of the rest kills_1k and gold_10k at 95 % (the catalogue puts
    // kills first), level_10 at 50 %, maps_5 at 40 %, the others below; purse_1m, hidden,
    // at 99.9 %.
    x.kills = 950;
    x.gold = 9'500;
    x.maps = std::vector<int64_t>{1};
    juse().level = "5";
    d.wp_sz.at(0) = "999000";
    chengjiu::judge();
    ASSERT_TRUE(chengjiu::earned(row_of("kills_100")));
    ASSERT_FALSE(chengjiu::earned(row_of("purse_1m")));
    const auto near = chengjiu::nearest(4);
    std::vector<std::string> ids;
    for (const auto& l : near) ids.emplace_back(l.row->id);
    EXPECT_EQ(ids, (std::vector<std::string>{"kills_1k", "gold_10k", "level_10", "maps_5"}));
    for (const auto& l : chengjiu::nearest()) {
        EXPECT_FALSE(l.earned);
        EXPECT_FALSE(l.row->hidden);
    }
    EXPECT_EQ(chengjiu::nearest().size(), 3u);

    // The panel shows them on top, with their figures and share, in that order.
    ChengjiuPanel::show();
    const auto& lines = layout.chengjiu.near;
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].name->text(), row_of("kills_1k").name);
    EXPECT_EQ(lines[0].miaoshu->text(), row_of("kills_1k").miaoshu);
    EXPECT_EQ(lines[0].progress->text(), "950 / 1,000");
    EXPECT_EQ(lines[0].share->text(), "95%");
    EXPECT_FLOAT_EQ(lines[0].bar->scale().x, 0.95f);
    EXPECT_EQ(lines[1].name->text(), row_of("gold_10k").name);
    EXPECT_EQ(lines[2].name->text(), row_of("level_10").name);
    // One of them earned leaves the list, and the next moves up.
    x.kills = 1'000;
    chengjiu::judge();
    ChengjiuPanel::refresh();
    EXPECT_EQ(lines[0].name->text(), row_of("gold_10k").name);
    EXPECT_EQ(lines[2].name->text(), row_of("maps_5").name);
}

// The wins against each boss: counted by the fights, kept by the save, and read from a
// record that holds them; a damaged list is dropped whole, a record without it reads none.
TEST_F(ChengjiuTiers, BossWinsAreCountedKeptAndReadBounded) {
    TimeAndTotals x;
    note_boss_win(x, 31);
    note_boss_win(x, 31);
    note_boss_win(x, 30);
    note_boss_win(x, -1);
    note_boss_win(x, kDituCount);
    EXPECT_EQ(boss_wins(x, 31), 2);
    EXPECT_EQ(boss_wins(x, 30), 1);
    EXPECT_EQ(boss_wins(x, 35), 0);
    ASSERT_TRUE(x.boss_wins);
    EXPECT_EQ(x.boss_wins->size(), 32u);

    auto read = [](const std::string& text) {
        return lixian_from_json(nlohmann::ordered_json::parse(text)).value();
    };
    const TimeAndTotals back = read(to_json(x).dump());
    EXPECT_EQ(back, x);
    const std::string base = R"({"saved_at":0,"kills":0,"defeats":0,"gold":0,"exp":0,)"
                             R"("away_seconds":0)";
    EXPECT_EQ(read(base + "}").boss_wins, std::nullopt) << "older records hold none";
    EXPECT_EQ(to_json(read(base + "}")).contains("boss_wins"), false);
    for (const char* bad : {R"("boss_wins":[1,-2])", R"("boss_wins":[1,"2"])",
                            R"("boss_wins":{"31":2})", R"("boss_wins":[1.5])"}) {
        EXPECT_EQ(read(base + "," + bad + "}").boss_wins, std::nullopt) << bad;
    }

    // A boss beaten in a fight counts once a wave.
    boot();
    juse().level = "120";
    dang& d = globe::cundang_data;
    d.zhuangbei_sz = {{"20", "1", "绝世好剑Ⅵ", "0"}, {"13", "25", "极品甲", "0"}};
    d.away().boss_wins.reset();
    juse().ditu_in = "30";
    globe::save();
    boot();
    cmd("click but[24]");
    ticks(3000);
    const int64_t wins = boss_wins(globe::cundang_data.away(), 30);
    EXPECT_GT(wins, 0);
    EXPECT_EQ(chengjiu::progress(row_of("boss_30_10")), wins);
    EXPECT_TRUE(chengjiu::earned(row_of("boss_30"))) << "a boss won is a boss beaten";
}

}  // namespace fz::test
