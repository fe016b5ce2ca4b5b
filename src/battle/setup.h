// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The battle director and fight set-up. The screen's zhuye::bat_guancha, cz_battle and the
// rest are these, handed the screen's part of a fight.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "state/shuxing_obj.h"

namespace fz::battle_setup {

// What a fight needs of the screen beyond its controls (globe::g_arry_but and the rest): the
// character as it stands now, computed and shown on the character panel.
struct ScreenSide {
    std::function<shuxing_obj()> hero;
};

// Every fifth tick: a side with no card left shown means the fight is over; lay out the
// next one.
void bat_guancha(const ScreenSide& s);
// The next fight on the character's map: the boss fight on a boss map, else six monsters.
void bat_choose_battle(const ScreenSide& s);
void cz_battle(const ScreenSide& s);
void cz_battle_boss(const ScreenSide& s);
// Builds the board: the character on its card, then the boss (e_b != 0) or six monsters.
void chishuhua_battle(int e_b, const ScreenSide& s);
// A monster of the character's map; notes that map as the fight's map.
shuxing_obj chushihua_enemy();
// Takes the first entry of shuzu, first filling an empty list with 20 random numbers.
std::string suiji_shu(std::vector<std::string>& shuzu);

}  // namespace fz::battle_setup
