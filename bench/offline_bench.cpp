// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Time away: eight hours played as the start-up catch-up plays them (fixed ticks, saves held
// to one), of a late-game ordinary fight and of the commonest case, a strong character
// farming the first map; and the late-game fight played through `tick` with a fsynced save
// after every victory (a shorter span, scaled to eight hours).
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

#include "bench_game.h"
#include "gear/zhuangbei.h"
#include "screen/offline.h"

namespace {
using namespace fz;

constexpr int64_t kEightHours = 8 * 3600;

double cpu_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// A level-80 character with eaten fruit on the last ordinary map: it wins every fight, a
// kill every two seconds or so, each paying 30 gold.
void late_game(bench::BenchGame& g) {
    juse().level = "80";
    juse().ditu_in = "29";
    globe::cundang_data.add_sx = {"5000", "20000", "0"};
    g.start_fight();
    g.ticks(3000);  // warm the pools
}

// A level-40 character in strong gear on the first map: every wave falls within a second or
// so, so the catch-up is mostly victories, rewards and new waves.
void farming(bench::BenchGame& g) {
    juse().level = "40";
    juse().ditu_in = "0";
    auto piece = [](int zid, const char* level) {
        class_zb p;
        p.zid = itext(zid);
        p.level = level;
        p.name = zhuangbei::zhuangbei_gouzao_sz.at(static_cast<size_t>(zid)).name;
        p.jy = "0";
        return p;
    };
    globe::cundang_data.zhuangbei_sz = {piece(20, "1"), piece(9, "1"), piece(0, "25"),
                                        piece(1, "25"), piece(2, "25")};
    g.start_fight();
    g.ticks(3000);
}

template <void (*Prepare)(bench::BenchGame&)>
void BM_AwayEightHours(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        bench::BenchGame g;
        Prepare(g);
        state.ResumeTiming();
        const double cpu0 = cpu_seconds();
        AwaySummary s = Offline::play(kEightHours);
        const double cpu = cpu_seconds() - cpu0;
        state.PauseTiming();
        if (s.seconds != kEightHours || s.defeats != 0 || s.kills < 10000)
            state.SkipWithError("not eight hours of winning fights");
        state.counters["cpu_s"] = cpu;
        state.counters["x_real_time"] = static_cast<double>(kEightHours) / cpu;
        state.counters["kills"] = static_cast<double>(s.kills);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AwayEightHours<late_game>)
    ->Name("BM_AwayEightHours")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AwayEightHours<farming>)
    ->Name("BM_AwayEightHoursFarming")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The same fight through the ordinary tick, every victory saved durably on disk: ten
// minutes of it, and what eight hours would take at that pace.
void BM_PlayedWithSaves(benchmark::State& state) {
    constexpr int kTicks = 10 * 60 * 50;
    for (auto _ : state) {
        state.PauseTiming();
        bench::BenchGame g;
        late_game(g);
        const int64_t kills0 = globe::cundang_data.away().kills;
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        g.ticks(kTicks);
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        state.counters["x_real_time"] = kTicks * 0.02 / wall;
        state.counters["eight_hours_s"] = wall * (kEightHours / (kTicks * 0.02));
        state.counters["kills"] = static_cast<double>(globe::cundang_data.away().kills - kills0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlayedWithSaves)->Iterations(1)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
