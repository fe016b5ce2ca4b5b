// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The boss panel (but::boss_panel): built by the screen design in one place and written only
// here, when a move leads towards a boss map.
#pragma once

#include <string>

namespace fz::boss_panel {

// Shows the boss of map `map`: its name, the map's description and its strength.
void show(int map);

// The boss's strength as the panel shows it: "Lv 50.0   血量:1000.0   攻击:200.0"; empty for
// a map that is not in the table.
std::string stats_text(int map);

// What the panel says before a challenge when the boss's piece could not be taken now:
// "背包已满,掉落将无效", or "已拥有X,掉落将无效" for a piece the bag refuses as held; empty
// when the bag would take it, and for a boss that drops no piece.
std::string drop_warning(int map);

}  // namespace fz::boss_panel
