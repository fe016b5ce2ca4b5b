// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Fight statistics (this session, this session's time away, rates over the last ten minutes
// and over the last hour of game time; the all-time figures live in the record) and the
// clock time away is measured by: the time page's when it answers, else the machine's own,
// read once a start.
#pragma once

#include <algorithm>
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

// The figures of the last Buckets × BucketTicks ticks of game time, a bucket for each
// BucketTicks, the oldest emptied as the newest begins. Lead is where a bucket's span
// starts: at 0 the tick that ends a span counts already in the next bucket, at 1 a bucket
// holds its own span's ticks whole.
template <int BucketTicks, int Buckets, int Lead>
struct TickRing {
    std::array<FightFigures, Buckets> buckets{};

    // The bucket the events of the tick `ticks` (the ticks so far) go in.
    FightFigures& at(uint64_t ticks) {
        return buckets[static_cast<size_t>((step(ticks) / BucketTicks) % Buckets)];
    }
    // The tick `ticks` was played: empties its bucket when it is the bucket's first.
    void ticked(uint64_t ticks) {
        if (step(ticks) % BucketTicks == 0) at(ticks) = {};
    }
    // The ticks the buckets hold after `ticks` ticks.
    static uint64_t covered(uint64_t ticks) {
        if (ticks == 0) return 0;
        const uint64_t older = static_cast<uint64_t>(Buckets - 1) * BucketTicks;
        return std::min<uint64_t>(ticks, older + step(ticks) % BucketTicks + Lead);
    }

  private:
    static uint64_t step(uint64_t ticks) { return ticks >= Lead ? ticks - Lead : 0; }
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
    static void add_now(const FightFigures& d);
    static inline TickRing<kBucketTicks, kBuckets, 0> window_{};
    static inline TickRing<kPaceBucketTicks, kPaceBuckets, 1> pace_{};
    static inline uint64_t ticks_ = 0;
};

// a + b, held at the largest value instead of wrapping.
int64_t saturating_add(int64_t a, int64_t b);

}  // namespace fz
