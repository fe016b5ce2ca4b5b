// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The console's `reckon DIR`: the game's reckoning of a neighbour of the current map (north,
// east, south, west) or of the boss (boss) as one JSON object on one line.
#pragma once

#include <string>

namespace fz::app {

// Throws std::invalid_argument when DIR is no direction or names no map.
std::string reckon_command(const std::string& dir);

}  // namespace fz::app
