// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The map panel's compass keys, line by line. North and south have a row each, wide enough
// for one line: the direction, the name, the monsters' level, the reckoning's mark at its
// right end. West and east share the middle row: their name, their level and their mark on
// three lines. A key's lines are each as high as one line of text at the standard size,
// and set no larger than that at the large one: the panel cannot grow.
#pragma once

#include <cstddef>

#include "platform/ui.h"

namespace fz::layout {

// One line of 28 units, as high as the renderer draws it at the standard size.
inline constexpr float kKeyLine = 38;

struct KeySpot {
    float x = 0, y = 0, w = 0, h = 0;
};

struct MapKeyLines {
    KeySpot key;                     // in the map panel
    KeySpot tag, name, level, mark;  // in the key
    bool one_line = false;           // north and south: the name and the level left-aligned
};

// Direction k (0 north, 1 south, 2 west, 3 east).
MapKeyLines map_key_lines(size_t k);
// Keeps a line of a key inside its box: smaller at the large text size, never under the
// standard size.
void fit_key_line(ui::Node* label);

}  // namespace fz::layout
