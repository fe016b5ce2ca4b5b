// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Records of a player far into the game, for the screen's tests: the largest levels, the
// strongest gear and numbers the screen must hold.
#pragma once

#include <string>

#include "state/globe.h"

namespace fz::test {

// Turns the live record into a late-game one standing on `map` (default: the last ordinary
// map, level-595 monsters): level 120 with experience near the top of the table, the
// fused 绝世好剑Ⅵ, the four growth weapons short of their cap (life steal, true damage),
// fruit bonuses, a huge purse, and every fruit of every map at its cap. The caller saves.
inline void make_late_game_record(const std::string& map = "29") {
    auto& d = globe::cundang_data;
    juse().level = "120";
    juse().ditu_in = map;
    juse().jy = "1399990.0";
    d.zhuangbei_sz = {{"20", "1", "绝世好剑Ⅵ", "0"}, {"3", "7", "泣血", "30"},
                      {"5", "6", "狂骨", "12"},      {"7", "9", "迅捷", "40"},
                      {"14", "9", "方天戟", "20"},   {"13", "25", "极品甲", "0"}};
    d.wp_sz = {"987654321", "3", "40", "40", "40", "40", "2", "1", "12", "7"};
    d.add_sx = {"3000", "6000", "2400"};
    for (auto& m : d.diaoluo) m.ls_sz = {"99", "99", "99", "99"};
    d.jieduan = "1";
}

}  // namespace fz::test
