// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The steady tick of a boss fight: the character and the boss trade blows, the numbers
// float and fade, and nobody falls (so no victory and no save inside the measured ticks).
#include <benchmark/benchmark.h>

#include "bench_game.h"
#include "platform/ui.h"

namespace {
using namespace fz;

void BM_SteadyBossTick(benchmark::State& state) {
    bench::BenchGame g;
    g.stand_on_first_boss_map();
    g.start_fight();
    g.make_everyone_sturdy();
    g.ticks(3000);  // warm the pools of combat numbers
    if (globe::battle_sz.at(1).size() != 1) state.SkipWithError("not a boss fight");
    g.heal_everyone();
    double lost = 0;
    int64_t t = 0;
    for (auto _ : state) {
        if (++t % 20000 == 0) lost += g.heal_everyone();
        g.host->tick();
    }
    // Proof that blows landed while it was measured.
    state.counters["hp_lost_per_s"] = (lost + g.heal_everyone()) / (static_cast<double>(t) * 0.02);
    state.counters["nodes"] = static_cast<double>(ui::live_nodes());
}
BENCHMARK(BM_SteadyBossTick);
}  // namespace

BENCHMARK_MAIN();
