// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The console's path reading: a path is read once from left to right, so its cost grows
// with its length and nothing else.
#include <benchmark/benchmark.h>

#include "app/console.h"
#include "bench_game.h"

using namespace fz;

// image[3]/button[0]/button[0]/...: every step stays on the bag's first slot.
static void BM_ConsolePathSteps(benchmark::State& state) {
    bench::BenchGame game;
    app::Console console(*game.host, game.layout);
    std::string path = "image[3]";
    for (int64_t i = 0; i < state.range(0); ++i) path += "/button[0]";
    for (auto _ : state) benchmark::DoNotOptimize(console.resolve(path));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ConsolePathSteps)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 200000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

// An index of many digits is refused as soon as it passes the table.
static void BM_ConsoleLongIndex(benchmark::State& state) {
    bench::BenchGame game;
    app::Console console(*game.host, game.layout);
    std::string line = "text text[" + std::string(static_cast<size_t>(state.range(0)), '9') + "]";
    for (auto _ : state) benchmark::DoNotOptimize(console.run(line));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ConsoleLongIndex)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 30000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
