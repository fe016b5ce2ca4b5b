// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The pace on the statistics panel: experience and gold an hour over the last hour of game
// time, measured against the record's own all-time totals, and the time to the next level.
#include <cmath>
#include <limits>
#include <string>

#include "game_fixture.h"
#include "screen/offline.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/slots.h"
#include "state/tally.h"

using namespace fz;
using namespace fz::test;

namespace {

class Pace : public GameTest {
  protected:
    struct Totals {
        int64_t exp = 0, gold = 0;
    };
    static Totals totals() {
        const auto& t = globe::cundang_data.lixian;
        return t ? Totals{t->exp, t->gold} : Totals{};
    }
    // Ticks played since start-up, while under an hour.
    static int64_t played() { return std::llround(Tally::pace_seconds() * 50); }
    std::vector<std::string> panel() {
        cmd("click image[0]/button[0]");
        std::vector<std::string> out;
        for (ui::Node* n : layout.offline.pace_cells) out.push_back(n->text());
        host->press(layout.offline.stats_close);
        return out;
    }
};

TEST_F(Pace, FollowsTheRecordsTotalsOverTheLastHour) {
    boot();
    EXPECT_EQ(panel(), (std::vector<std::string>{"每小时经验 —", "每小时金币 —", "升级约需 —",
                                                 "战斗一分钟后显示"}))
        << "nothing played yet";
    cmd("click but[" + std::to_string(+but::start) + "]");
    ticks(30000 - static_cast<int>(played()));  // ten minutes from start-up
    ASSERT_EQ(played(), 30000);

    // Under an hour: everything the record holds was earned in the window.
    const Totals ten = totals();
    ASSERT_GT(ten.exp, 0);
    FightFigures p = Tally::pace();
    EXPECT_EQ(Tally::pace_seconds(), 600);
    EXPECT_EQ(p.exp, ten.exp * 6);
    EXPECT_EQ(p.gold, ten.gold * 6);
    const auto lines = panel();
    EXPECT_EQ(lines.at(0), "每小时经验 " + grouped(ten.exp * 6));
    EXPECT_EQ(lines.at(1), "每小时金币 " + grouped(ten.gold * 6));
    EXPECT_EQ(lines.at(3), "按最近10分钟游戏时间");
    const double to_go = static_cast<double>(to_f(jy_threshold(to_i(juse().level)))) -
                         static_cast<double>(to_f(juse().jy));
    const double hours = to_go / static_cast<double>(ten.exp * 6);
    ASSERT_GT(hours, 0);
    const std::string expect_to_go =
        hours < 1 ? itext(static_cast<int64_t>(std::ceil(hours * 60))) + " 分钟"
                  : f1(static_cast<float>(hours)) + " 小时";
    EXPECT_EQ(lines.at(2), "升级约需 " + expect_to_go);

    // Half a minute more, then an hour of time away: the window is the last hour exactly,
    // the ten minutes and the half minute gone from it.
    ASSERT_EQ(cmd("away 30").front(), '{');
    const Totals later = totals();
    ASSERT_EQ(cmd("away 3570").front(), '{');
    const Totals hour = totals();
    p = Tally::pace();
    EXPECT_EQ(Tally::pace_seconds(), 3600);
    EXPECT_EQ(p.exp, hour.exp - ten.exp);
    EXPECT_EQ(p.gold, hour.gold - ten.gold);
    EXPECT_EQ(panel().at(3), "按最近1小时游戏时间");

    // 700 ticks on: the oldest half minute has left, the newest is part-filled.
    ticks(700);
    const Totals now = totals();
    p = Tally::pace();
    EXPECT_EQ(Tally::pace_seconds(), 3584);
    EXPECT_EQ(p.exp, std::llround(static_cast<double>(now.exp - later.exp) * 3600 / 3584));
    EXPECT_EQ(p.gold, std::llround(static_cast<double>(now.gold - later.gold) * 3600 / 3584));
}

// The texts by themselves: the figures grouped, the time to a level in hours or minutes,
// and "—" for what cannot be said yet.
// A sum near the top of its range scales past it: the rate is held at the largest, in the
// ten minutes' window and in the hour's, and the other figures keep their own.
TEST_F(Pace, ARateTooLargeToHoldIsTheLargest) {
    boot();
    Tally::reset();
    for (int i = 0; i < 50; ++i) Tally::tick();  // one second
    Tally::kill(std::numeric_limits<int64_t>::max() / 2, 7);
    for (const FightFigures& f : {Tally::per_hour(), Tally::pace()}) {
        EXPECT_EQ(f.gold, std::numeric_limits<int64_t>::max());
        EXPECT_EQ(f.kills, 3600);
        EXPECT_EQ(f.exp, 7 * 3600);
    }
}

TEST(PaceTexts, SayWhatTheFiguresAllow) {
    struct Row {
        const char* name;
        int64_t exp, gold;
        double window, to_go;
        std::vector<std::string> want;
    };
    const Row rows[] = {
        {"under a minute",
         500,
         90,
         59,
         1000,
         {"每小时经验 —", "每小时金币 —", "升级约需 —", "战斗一分钟后显示"}},
        {"hours to go",
         12345,
         6789,
         3600,
         39506,
         {"每小时经验 12,345", "每小时金币 6,789", "升级约需 3.2 小时", "按最近1小时游戏时间"}},
        {"minutes to go",
         1400000,
         5,
         1800,
         350000,
         {"每小时经验 1,400,000", "每小时金币 5", "升级约需 15 分钟", "按最近30分钟游戏时间"}},
        {"nothing earned",
         0,
         0,
         3600,
         1400000,
         {"每小时经验 0", "每小时金币 0", "升级约需 —", "按最近1小时游戏时间"}},
        {"a level now",
         100,
         0,
         3600,
         0,
         {"每小时经验 100", "每小时金币 0", "升级约需 1 分钟", "按最近1小时游戏时间"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(fz::Offline::pace_texts(r.exp, r.gold, r.window, r.to_go), r.want);
    }
}

}  // namespace
