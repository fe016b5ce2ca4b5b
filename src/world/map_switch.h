// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Moving between maps. The screen keeps the chosen neighbour and owns the boss panel, and the
// world lays out no fight itself: a move is handed what it needs of both.
#pragma once

#include <functional>
#include <vector>

#include "platform/ui.h"

namespace fz::world {

// A move in a direction (0 to 3, an index into id_sz): onto an ordinary map at once,
// laying out its fight through cz_battle; towards a boss map only as far as the boss panel,
// which offer_boss shows for that map. The neighbour chosen is kept in next_in.
void qiehuan_ditu(int direction, int& next_in, const std::function<void()>& cz_battle,
                  const std::function<void(int)>& offer_boss);
// The challenge: onto the boss map next_in, laying out the boss fight through
// cz_battle_boss, and the boss panel hidden.
void enter_boss_map(int next_in, const std::vector<ui::Node*>& arry_but,
                    const std::function<void()>& cz_battle_boss);

}  // namespace fz::world
