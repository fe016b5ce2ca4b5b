// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What judging the achievements costs: it runs at every save (every victory) and once a
// second of game time, time away included. A new game's record and a late-game one; the
// second has most achievements earned, the first none.
#include <benchmark/benchmark.h>

#include "bench_game.h"
#include "late_game.h"
#include "state/chengjiu.h"

namespace {
using fz::bench::BenchGame;

void BM_JudgeNewGame(benchmark::State& state) {
    BenchGame g(fz::bench::tmpfs_root());
    g.start_fight();
    for (auto _ : state) fz::chengjiu::judge();
}
BENCHMARK(BM_JudgeNewGame)->Unit(benchmark::kMicrosecond);

void BM_JudgeLateGame(benchmark::State& state) {
    BenchGame g(fz::bench::tmpfs_root());
    fz::bench::make_late_game();
    g.start_fight();
    fz::chengjiu::judge();
    for (auto _ : state) fz::chengjiu::judge();
}
BENCHMARK(BM_JudgeLateGame)->Unit(benchmark::kMicrosecond);

void BM_AchievementsList(benchmark::State& state) {
    BenchGame g(fz::bench::tmpfs_root());
    fz::bench::make_late_game();
    g.start_fight();
    for (auto _ : state) benchmark::DoNotOptimize(fz::chengjiu::lines());
}
BENCHMARK(BM_AchievementsList)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
