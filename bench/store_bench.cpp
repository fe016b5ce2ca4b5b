// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The save and the load of a played game's record. Each save is measured against a baseline
// in the same run that only writes the same bytes the same way (unique temporary file,
// fsync, rename, fsync of the folder): on the disk, and in a memory-backed folder without
// the fsyncs, where the record's own work shows.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench_game.h"
#include "gear/wupin.h"
#include "gear/zhuangbei.h"
#include "state/save_bounds.h"
#include "state/save_guard.h"
#include "state/save_store.h"

namespace {
using namespace fz;
using Store = JsonSaveLoadModule;

// The record of a game played for a while by a strong character, its bag full and every
// item owned: about the largest record a player's save reaches.
const dang& played_record() {
    static const dang record = [] {
        bench::BenchGame g(bench::tmpfs_root());
        globe::cundang_data.add_sx = {"50", "50", "0"};
        g.start_fight();
        g.ticks(20000);
        for (int z = 0; z < 21 && zhuangbei::add_zb(itext(z));) ++z;
        for (size_t w = 1; w < wupin::wupin_gouzao_sz.size(); ++w)
            wupin::add_wp(static_cast<int>(w), 3);
        return globe::cundang_data;
    }();
    return record;
}

// The played record is made (in a game of its own) before the game that uses it boots.
const std::filesystem::path& after_played_record(const std::filesystem::path& root) {
    played_record();
    return root;
}

// A game on `root` whose live record is the played one, saved once already (as every game
// after its first victory), so the next save keeps the previous one as the backup.
struct SavedGame : bench::BenchGame {
    explicit SavedGame(const std::filesystem::path& root) : BenchGame(after_played_record(root)) {
        globe::cundang_data = played_record();
        globe::save();
    }
};

bool on_tmpfs(const benchmark::State& state) {
    return state.range(0) != 0;
}

// A saved game on the disk, or on tmpfs with the fsyncs off.
struct GameFor : SavedGame {
    explicit GameFor(const benchmark::State& state)
        : SavedGame(on_tmpfs(state) ? bench::tmpfs_root() : bench::disk_root()) {
        host->data().set_durable(!on_tmpfs(state));
    }
};

void report_size(benchmark::State& state) {
    state.counters["bytes"] = static_cast<double>(Store::encode(globe::cundang_data).size());
}

// The whole save: serialise, encrypt, Base64, keep the backup, write durably.
void BM_Save(benchmark::State& state) {
    GameFor g(state);
    for (auto _ : state) globe::save();
    report_size(state);
}

// The baseline: the same bytes written by the same durable, atomic method.
void BM_WriteSameBytes(benchmark::State& state) {
    GameFor g(state);
    const std::string bytes = Store::encode(globe::cundang_data);
    auto& data = g.host->data();
    for (auto _ : state) data.write(Store::kSaveName, bytes);
    report_size(state);
}

// The same pair measured in turns within each iteration, so that both halves see the same
// moments of a busy disk; the ratio of their sums is the figure to judge.
void BM_SaveAgainstWritePaired(benchmark::State& state) {
    using clock = std::chrono::steady_clock;
    GameFor g(state);
    auto& data = g.host->data();
    const std::string bytes = Store::encode(globe::cundang_data);
    data.write("baseline.json", bytes);  // both replace a file of the same size
    clock::duration save{}, write{};
    bool save_first = true;
    for (auto _ : state) {
        auto t0 = clock::now();
        if (save_first)
            globe::save();
        else
            data.write("baseline.json", bytes);
        auto t1 = clock::now();
        if (save_first)
            data.write("baseline.json", bytes);
        else
            globe::save();
        auto t2 = clock::now();
        save += save_first ? t1 - t0 : t2 - t1;
        write += save_first ? t2 - t1 : t1 - t0;
        save_first = !save_first;
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    auto n = static_cast<double>(state.iterations());
    state.counters["save_us"] = std::chrono::duration<double, std::micro>(save).count() / n;
    state.counters["write_us"] = std::chrono::duration<double, std::micro>(write).count() / n;
    state.counters["ratio"] =
        std::chrono::duration<double>(save) / std::chrono::duration<double>(write);
}

// Only the record's own work: serialise, encrypt, Base64.
void BM_EncodeOnly(benchmark::State& state) {
    SavedGame g(bench::tmpfs_root());
    for (auto _ : state) benchmark::DoNotOptimize(Store::encode(globe::cundang_data));
    report_size(state);
}

// Of that, the save file's text alone.
void BM_TextOnly(benchmark::State& state) {
    SavedGame g(bench::tmpfs_root());
    for (auto _ : state) benchmark::DoNotOptimize(to_text(globe::cundang_data));
    report_size(state);
}

// Of that, the cipher and Base64 alone.
void BM_EncryptOnly(benchmark::State& state) {
    SavedGame g(bench::tmpfs_root());
    const std::string text = to_text(globe::cundang_data);
    for (auto _ : state) benchmark::DoNotOptimize(Store::Encrypt(text));
}

// The load at start-up: read, Base64, decrypt, parse and check the record.
void BM_Load(benchmark::State& state) {
    GameFor g(state);
    for (auto _ : state) {
        auto record = load_or_recover();
        if (!record) state.SkipWithError("the save did not load");
        benchmark::DoNotOptimize(record);
    }
    report_size(state);
}

// Of the load, the bounds scan that runs before the parser.
void BM_BoundsScan(benchmark::State& state) {
    SavedGame g(bench::tmpfs_root());
    const std::string text = to_text(globe::cundang_data);
    for (auto _ : state) check_bounds(text);
    report_size(state);
}

// 0: the disk, durable; 1: tmpfs, without fsync.
BENCHMARK(BM_Save)->ArgName("tmpfs")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteSameBytes)->ArgName("tmpfs")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveAgainstWritePaired)
    ->ArgName("tmpfs")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncodeOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncryptOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Load)->ArgName("tmpfs")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoundsScan)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
