// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// 自动撤退: off unless switched on; when on, three lost waves in a row on a map take the
// character back to the last map where it won a wave, with a message; the choice is kept.
#include "layout/retreat.h"

#include <nlohmann/json.hpp>

#include "game_fixture.h"
#include "screen/zhuye.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/prefs.h"
#include "state/slots.h"
#include "world/ditu.h"

using namespace fz;
using namespace fz::test;

namespace {

class Retreat : public GameTest {
  protected:
    void start() {
        boot();
        cmd("click but[" + std::to_string(+but::start) + "]");
        juse().level = "20";
        globe::cundang_data.zhuangbei_sz = {{"0", "25", "铁剑", "0"}};
    }
    void go(int map) {
        juse().ditu_in = itext(map);
        zhuye::cz_battle();
        ditu::ditu_dis();
    }
    // Plays until the character has fallen `n` times more, or a while has passed.
    void lose(int n) {
        for (int t = 0;
             t < 20000 && layout::Retreat::defeats_in_a_row() < n && juse().ditu_in == "9"; ++t)
            ticks(1);
    }
    bool said_retreat() {
        for (const auto& m : nlohmann::json::parse(cmd("messages")))
            if (m.get<std::string>() == "在洛阳废墟连续战败3次,自动撤退到涿郡桃林") return true;
        return false;
    }
};

TEST_F(Retreat, OffByDefaultTheCharacterStays) {
    start();
    go(1);
    ticks(800);  // a wave won on map 1
    ASSERT_EQ(layout::Retreat::target(), 1);
    go(9);
    lose(4);
    EXPECT_GE(layout::Retreat::defeats_in_a_row(), 4);
    EXPECT_EQ(juse().ditu_in, "9");
    EXPECT_FALSE(said_retreat());
}

TEST_F(Retreat, OnThreeDefeatsTakeTheCharacterBackAndTheChoiceIsKept) {
    start();
    layout::Retreat::set(true);
    go(1);
    ticks(800);
    go(9);
    int t = 0;
    while (juse().ditu_in == "9" && t++ < 20000) ticks(1);
    EXPECT_EQ(juse().ditu_in, "1");
    EXPECT_TRUE(said_retreat());
    EXPECT_EQ(to_json(globe::cundang_data)["juse"]["ditu_in"], "1");
    // Kept in the choices file, and read back at the next start.
    EXPECT_EQ(Prefs::load(dir.path).auto_retreat, true);
    boot();
    EXPECT_TRUE(layout::Retreat::on());
    layout::Retreat::set(false);
    boot();
    EXPECT_FALSE(layout::Retreat::on());
}

// Without a map won there is nowhere to go back to: the character stays.
TEST_F(Retreat, NoWonMapNoRetreat) {
    start();
    layout::Retreat::set(true);
    go(9);
    lose(3);
    EXPECT_EQ(juse().ditu_in, "9");
}

}  // namespace
