// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The drop-progress line shown with the map: how many of each fruit the map the character
// stands on has dropped against its cap (the map's index + 6). battle::ret_srt forwards
// here.
#pragma once

#include <vector>

namespace fz::world {

// Rebuilds the line (empty on a boss map); gives the fruit positions (0 to 3, items 2 to 5)
// still below their cap on the fight's map, where drops are drawn.
std::vector<int> ret_srt();

}  // namespace fz::world
