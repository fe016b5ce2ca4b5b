// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The achievements (成就), in the order the panel lists them: what each is called, the line
// that says what earns it, the figure it is judged by and the goal of that figure. A row's id
// is what the record keeps of it once earned, so an id never changes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace fz {

// The all-time figures an achievement can be judged by.
enum class Measure {
    kills,         // enemies felled
    gold,          // gold earned by fighting
    level,         // the character's level
    maps,          // maps stood on
    boss,          // the boss of map `map` beaten (goal 1)
    crafts,        // forge crafts and upgrades that succeeded
    fusions,       // 绝世好剑 fusions that succeeded
    fruit,         // fruit eaten
    capped,        // bag pieces at their level cap at once
    away_hours,    // hours of time away played
    unbeaten,      // hours of game time since the last defeat
    defeats,       // fights lost
    forge_fails,   // fusions and upgrades the roll lost
    purse,         // gold held at once
    played_hours,  // hours of game time (the clock), time away included
    boss_wins,     // waves won against the boss of map `map`
    drops,         // fruit dropped by fights, all maps together
    drained,       // ordinary maps whose four fruits all dropped to the map's own cap
};

struct chengjiu_gouzao {
    const char* id;
    const char* name;
    const char* miaoshu;  // what earns it, one line
    Measure measure;
    int64_t goal;
    int map = -1;  // the boss map of a Measure::boss or Measure::boss_wins row
    bool hidden = false;
};

inline constexpr std::size_t kChengjiuCount = 127;
extern const std::array<chengjiu_gouzao, kChengjiuCount> kChengjiuTable;

}  // namespace fz
