// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the code that changes the character, the map or a fight tells the screen's watchers,
// so that they work out what they show again only after a change, never on every tick. Each
// count goes up with every change of its kind; a watcher keeps the count it last saw.
#pragma once

#include <cstdint>

namespace fz {

struct Changes {
    // The character's strength: its level, its bag (a piece gained, levelled, sold or
    // forged), the fruit it ate, or a whole record loaded.
    static inline uint64_t strength = 0;
    // Where it stands: the map it is on.
    static inline uint64_t place = 0;
    // The bag's slots or the item list drawn anew.
    static inline uint64_t shelves = 0;
    // A fighter's hit points written: a blow, life steal, reflection or a new fight.
    static inline uint64_t hit_points = 0;
    // From the lay-out of a fight until its monster row has slid in.
    static inline bool row_entering = false;

    static void strength_changed() { ++strength; }
    static void place_changed() { ++place; }
    static void shelves_changed() { ++shelves; }
    static void hit_points_changed() { ++hit_points; }
    static void reset() { row_entering = false; }
};

}  // namespace fz
