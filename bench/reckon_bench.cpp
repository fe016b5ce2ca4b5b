// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reckoning of a fight: what it costs to play the waves of one map out, for a quick win,
// a quick loss, the late game's last ordinary map and a wave that never ends (it runs to
// the limit), and the whole refresh the screen makes when the character or the
// map changes (four neighbours and the boss).
#include <benchmark/benchmark.h>

#include "battle/reckon.h"
#include "bench_game.h"
#include "late_game.h"
#include "screen/reckoning.h"
#include "screen/zhuye.h"

namespace {
using namespace fz;

struct Case {
    const char* level;
    std::vector<class_zb> bag;
    int map;
};

void run(benchmark::State& state, const Case& c) {
    bench::BenchGame g;
    juse().level = c.level;
    globe::cundang_data.zhuangbei_sz = c.bag;
    shuxing_obj hero = zhuye::chushihua_juese();
    Reckoning r;
    for (auto _ : state) {
        r = reckon_map(c.map, hero);
        benchmark::DoNotOptimize(r);
    }
    state.counters["waves"] = r.waves;
    state.counters["won"] = r.won;
}

void BM_ReckonQuickWin(benchmark::State& state) {
    run(state, {"20", {{"0", "25", "铁剑", "0"}, {"1", "20", "头盔", "0"}}, 3});
}
void BM_ReckonQuickLoss(benchmark::State& state) {
    run(state, {"1", {{"1", "1", "头盔", "0"}}, 1});
}
void BM_ReckonLateMap(benchmark::State& state) {
    bench::BenchGame g;
    bench::make_late_game();
    shuxing_obj hero = zhuye::chushihua_juese();
    Reckoning r;
    for (auto _ : state) {
        r = reckon_map(bench::kLateMap, hero);
        benchmark::DoNotOptimize(r);
    }
    state.counters["waves"] = r.waves;
    state.counters["won"] = r.won;
}
// Neither side can hurt the other more than a tenth a blow (妖道张角 against a character
// of little attack and much defence): the wave runs to the limit, the dearest case there is.
void BM_ReckonEndlessWave(benchmark::State& state) {
    run(state, {"20", {{"12", "10", "极品盔", "0"}}, 30});
}
// What the screen does when the character changes: every neighbour and the boss, afresh.
void BM_ReckonScreenRefresh(benchmark::State& state) {
    bench::BenchGame g;
    bench::make_late_game();
    juse().ditu_in = "29";  // beside two bosses, 周瑜 and 魂·诸葛亮
    for (auto _ : state) {
        Reckonings::reset();
        for (int k = 0; k < 4; ++k)
            if (auto t = Reckonings::neighbour(k)) benchmark::DoNotOptimize(Reckonings::of_map(*t));
        if (auto b = Reckonings::boss()) benchmark::DoNotOptimize(Reckonings::of_map(*b));
    }
}

BENCHMARK(BM_ReckonQuickWin)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReckonQuickLoss)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReckonLateMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReckonEndlessWave)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReckonScreenRefresh)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
