// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Fight statistics (this session, this session's time away, rates over the last ten minutes
// and over the last hour of game time; the all-time figures live in the record) and the
// clock time away is measured by: the time page's when it answers, else the machine's own,
// read once a start.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "state/dang.h"

namespace fz {

struct FightFigures {
    int64_t kills = 0;
    int64_t defeats = 0;
    int64_t gold = 0;
    int64_t exp = 0;
    bool operator==(const FightFigures&) const = default;
};

struct AwayClock {
    // What time away of this start is measured from: the highest estimate the record as
    // loaded has held; 0 none.
    static inline int64_t last_saved_at = 0;
    // This session's time, by the time page or else by the machine's clock; 0 until one
    // came. One a start: whichever came first is the one, and the record's mark is shared.
    static inline int64_t ntime = 0;
    static inline uint64_t live_ticks = 0;    // ticks played this session, catch-ups aside
    static inline uint64_t arrival_tick = 0;  // live_ticks when the network time came
    static inline bool catching_up = false;
    // The machine's own clock in seconds since 1970 (UTC); none: the system's. Start-up
    // sets it from its settings, so a test can move the clock as it likes.
    static inline std::function<int64_t()> machine_clock;

    static int64_t machine_now();
    // This session's time now: ntime plus the game time played since it came; 0 without it.
    static int64_t estimate();
    // Puts the estimate into the record about to be saved, and keeps the highest one
    // ever saved. A record without the key gets one only when there is something to keep.
    static void stamp(dang& d);
    // More than a day ahead of both the machine's clock and the estimate `last` (> 0): a
    // time page that ran ahead, not time that passed. It pays no time away, and a later
    // estimate it is far ahead of does not keep it as the highest.
    static bool far_ahead(int64_t t, int64_t last);
    // The record start-up runs on: time away is measured from its estimate.
    static void loaded(const dang& d);
    // This session's time came (from the page or the machine); gives the time away it
    // shows (0 when none, or when a time came before it).
    static int64_t arrived(int64_t t);
    static void reset();
};

struct Tally {
    static inline FightFigures session;  // fought while the player was here
    static inline FightFigures away;     // fought in this session's catch-ups
    static inline int64_t away_seconds = 0;
    static inline int64_t stage_clears = 0;  // stage bosses beaten this session

    // One fixed tick of game time.
    static void tick();
    // The character felled an enemy (gold and experience it paid), or fell.
    static void kill(int64_t gold, int64_t exp);
    static void defeat();
    static void stage_cleared();
    // Figures per hour over the last ten minutes of game time (less at the start).
    static FightFigures per_hour();
    static double window_seconds();
    // The pace: figures per hour over the last hour of game time (less at the start), and
    // the game seconds it covers. Time away counts: the character fought it too.
    static FightFigures pace();
    static double pace_seconds();
    static void reset();

    static constexpr int kBucketTicks = 250;       // 5 s
    static constexpr int kBuckets = 120;           // 10 min
    static constexpr int kPaceBucketTicks = 1500;  // 30 s
    static constexpr int kPaceBuckets = 120;       // 1 h: the oldest bucket leaves as one begins

  private:
    static FightFigures& now();
    static FightFigures& pace_now();
    static inline std::array<FightFigures, kBuckets> buckets_{};
    static inline std::array<FightFigures, kPaceBuckets> pace_buckets_{};
    static inline uint64_t ticks_ = 0;
};

// a + b, held at the largest value instead of wrapping.
int64_t saturating_add(int64_t a, int64_t b);

}  // namespace fz
