// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reckoning of a fight: the waves on a map played out on their own, by the fight's rules
// and tick by tick, for the character as it stands, so the player sees before going there
// whether the character wins and how long a wave takes. It touches nothing of the game: not
// the board, not the cards, not the game's random source (it draws from its own).
#pragma once

#include <functional>
#include <optional>

#include "state/shuxing_obj.h"

namespace fz {

// How the reckoning reads to the player.
enum class ReckonMark {
    wins,   // 能赢: every wave played was won with hit points to spare
    close,  // 难赢: most waves are won, but some are lost or won on the last hit points
    loses,  // 打不过: most waves are lost, or they never end
};

struct Reckoning {
    int map = -1;
    bool wins = false;  // most of the waves played are won
    // Game seconds from one wave's lay-out to the next, over the won waves; none when the
    // character does not win.
    std::optional<double> wave_seconds;
    int waves = 0;
    int won = 0;
    // The least share of its hit points the character kept at the end of a won wave.
    float least_left = 0;
    ReckonMark mark = ReckonMark::loses;
};

// A wave that has not ended after this long is not won: a boss that heals more than it
// loses is never beaten.
inline constexpr double kReckonWaveLimit = 300;
// Waves played at most; the reckoning stops as soon as most of them are decided.
inline constexpr int kReckonWaves = 5;
// A won wave that leaves the character with less than this share of its hit points makes
// the map hard.
inline constexpr float kReckonThinMargin = 0.25f;

// The fight on map `map` for the character `hero` (the record the character computation
// gives, before the enemies' share is added). `map` must name a row of the map table.
Reckoning reckon_map(int map, const shuxing_obj& hero);

// The highest level the reach is looked for up to.
inline constexpr int kReckonLevelCap = 10000;

// The level the character needs: `from` when `wins_at(from)` holds; else the lowest level
// above it, up to the cap, at which `wins_at` holds, found by steps that double and then by
// halving; none when the cap itself does not win. Winning is taken to grow with the level,
// but the answer stays true either way: it wins, and the level under it (from, at least)
// was played and lost. The steps fall on multiples of their own size, so searches from
// neighbouring levels ask mostly the same levels and a kept answer serves them.
std::optional<int> reckon_needs_level(int from, const std::function<bool(int)>& wins_at);

// "能赢", "难赢", "打不过".
const char* reckon_word(ReckonMark m);

}  // namespace fz
