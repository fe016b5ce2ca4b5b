// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Fight statistics and the time-away clock.
#include "state/tally.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>

#include "platform/host.h"
#include "state/globe.h"
#include "state/numtext.h"

namespace fz {

int64_t saturating_add(int64_t a, int64_t b) {
    int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? std::numeric_limits<int64_t>::max() : 0;
    return r;
}

namespace {
// Whole ticks: summed float steps would fall a hair short of each second.
uint64_t ticks_per_second() {
    return static_cast<uint64_t>(std::lround(1.0 / static_cast<double>(platform::kFixedStep)));
}

void add(FightFigures& f, const FightFigures& d) {
    f.kills = saturating_add(f.kills, d.kills);
    f.defeats = saturating_add(f.defeats, d.defeats);
    f.gold = saturating_add(f.gold, d.gold);
    f.exp = saturating_add(f.exp, d.exp);
}

// Per hour over `s` seconds, held at the largest value: a sum near the top of its range
// would not fit once scaled up.
FightFigures rates(const FightFigures& sum, double s) {
    auto rate = [s](int64_t v) {
        return saturating_i64(std::round(static_cast<double>(v) * 3600.0 / s));
    };
    return {rate(sum.kills), rate(sum.defeats), rate(sum.gold), rate(sum.exp)};
}

template <size_t N>
FightFigures sum_of(const std::array<FightFigures, N>& buckets) {
    FightFigures sum;
    for (const auto& b : buckets) add(sum, b);
    return sum;
}

// One event into the session (or the catch-up), the window and the record's all-time key.
void count(const FightFigures& d) {
    add(AwayClock::catching_up ? Tally::away : Tally::session, d);
    TimeAndTotals& all = globe::cundang_data.away();
    all.kills = saturating_add(all.kills, d.kills);
    all.defeats = saturating_add(all.defeats, d.defeats);
    all.gold = saturating_add(all.gold, d.gold);
    all.exp = saturating_add(all.exp, d.exp);
}
}  // namespace

int64_t AwayClock::machine_now() {
    return machine_clock ? machine_clock() : static_cast<int64_t>(std::time(nullptr));
}

int64_t AwayClock::estimate() {
    if (ntime <= 0) return 0;
    auto played = static_cast<int64_t>((live_ticks - arrival_tick) / ticks_per_second());
    return std::min(saturating_add(ntime, played), kLatestSavedAt);
}

bool AwayClock::far_ahead(int64_t t, int64_t last) {
    constexpr int64_t kDay = 86400;
    const int64_t machine = machine_now();
    return last > 0 && t > saturating_add(last, kDay) && t > saturating_add(machine, kDay);
}

void AwayClock::stamp(dang& d) {
    int64_t e = estimate();
    if (e <= 0 && !d.lixian) return;
    TimeAndTotals& x = d.away();
    // The highest estimate the record has ever held stays, a save without network time
    // included: time away is paid only beyond it, so a network time that jumps ahead and
    // back again cannot pay the same span twice. A time page that once answered years
    // ahead (9999-12-31) must not stay that mark, or no later start would ever be paid:
    // the first save with a believable estimate drops it.
    int64_t before = std::max(x.saved_at, x.paid_to);
    if (e > 0 && far_ahead(before, e)) before = 0;
    int64_t highest = std::max(before, e);
    x.saved_at = e;
    x.paid_to = highest > e ? highest : 0;
}

void AwayClock::loaded(const dang& d) {
    // A record saved without a time pays nothing: how long it was played is unknown.
    last_saved_at =
        d.lixian && d.lixian->saved_at > 0 ? std::max(d.lixian->saved_at, d.lixian->paid_to) : 0;
}

int64_t AwayClock::arrived(int64_t t) {
    if (ntime > 0) return 0;  // one time per start
    ntime = t;
    arrival_tick = live_ticks;
    if (last_saved_at <= 0 || t <= last_saved_at || far_ahead(t, last_saved_at)) return 0;
    // The game time played before the answer came was not spent away.
    const uint64_t per_second = ticks_per_second();
    auto played = static_cast<int64_t>((live_ticks + per_second - 1) / per_second);
    int64_t away = t - last_saved_at - played;
    return away > 0 ? away : 0;
}

void AwayClock::reset() {
    last_saved_at = 0;
    ntime = 0;
    live_ticks = 0;
    arrival_tick = 0;
    catching_up = false;
    machine_clock = nullptr;
}

void Tally::add_now(const FightFigures& d) {
    count(d);
    add(window_.at(ticks_), d);
    add(pace_.at(ticks_), d);
}

void Tally::tick() {
    if (!AwayClock::catching_up) ++AwayClock::live_ticks;
    ++ticks_;
    window_.ticked(ticks_);
    // The hour's bucket is emptied as its first tick begins, so the hour holds whole ticks:
    // those from the oldest bucket's first to this one.
    pace_.ticked(ticks_);
}

void Tally::kill(int64_t gold, int64_t exp) {
    add_now(FightFigures{1, 0, gold, exp});
}

void Tally::defeat() {
    // A lost fight starts the time without a defeat again.
    globe::cundang_data.away().unbeaten_since = globe::cundang_data.tt;
    add_now(FightFigures{0, 1, 0, 0});
}

void Tally::stage_cleared() {
    ++stage_clears;
}

double Tally::window_seconds() {
    return static_cast<double>(window_.covered(ticks_)) / static_cast<double>(ticks_per_second());
}

FightFigures Tally::per_hour() {
    double s = window_seconds();
    if (s <= 0) return {};
    return rates(sum_of(window_.buckets), s);
}

double Tally::pace_seconds() {
    return static_cast<double>(pace_.covered(ticks_)) / static_cast<double>(ticks_per_second());
}

FightFigures Tally::pace() {
    double s = pace_seconds();
    if (s <= 0) return {};
    return rates(sum_of(pace_.buckets), s);
}

void Tally::reset() {
    session = {};
    away = {};
    away_seconds = 0;
    stage_clears = 0;
    window_ = {};
    pace_ = {};
    ticks_ = 0;
}

}  // namespace fz
