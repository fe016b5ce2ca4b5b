// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The music is made while it plays, on the audio thread: what a second of it costs, as a
// share of that second (the counter core_percent).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "front/sound_synth.h"

namespace {
using fz::platform::Mood;

void BM_MusicSecond(benchmark::State& state) {
    fz::front::MusicBox box(11);
    box.set_mood(state.range(0) ? Mood::boss : Mood::field);
    box.set_volume(0.4f * fz::front::kMusicScale);
    // A second, in blocks of the mixer's buffer (2048 frames) as its hook asks for them.
    constexpr int kBlock = 2048;
    std::vector<float> buf(kBlock);
    for (auto _ : state) {
        for (int done = 0; done < fz::front::kSoundRate; done += kBlock) {
            const int n = std::min(kBlock, fz::front::kSoundRate - done);
            std::fill_n(buf.begin(), n, 0.0f);
            box.render(buf.data(), n);
            benchmark::DoNotOptimize(buf.data());
        }
    }
    // Time per second made, in percent: (iterations / 100 / time) inverted.
    state.counters["core_percent"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 100,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MusicSecond)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
