// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reckonings the screen shows and the console gives: of each neighbour of the current map
// and of the boss the boss panel offers, for the character as it stands now. Each is played
// once per map and strength of the character and kept until either changes; so is each
// level tried on the way to the level a map needs, for as long as the gear and fruit stay.
#pragma once

#include <optional>

#include "battle/reckon.h"

namespace fz {

struct Reckonings {
    // The fight on `map` for the character as computed now.
    static Reckoning of_map(int map);
    // The lowest level, all else as it is, at which the character wins on `map`: the
    // current level when it wins now, none when no level up to kReckonLevelCap wins.
    static std::optional<int> needs_level(int map);
    // The neighbour of the current map in direction 0 to 3 (north, south, west, east), if any.
    static std::optional<int> neighbour(int direction);
    // The boss meant by the boss panel: the one it shows while open; else the first boss map
    // beside the current map; else the current map when it is a boss map.
    static std::optional<int> boss();
    static void reset();
};

}  // namespace fz
