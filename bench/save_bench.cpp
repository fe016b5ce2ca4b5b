// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What one save costs on this disk: the durable write alone, with the previous save kept
// as a hard link, and with it kept as a copy. FZ_BENCH_DIR picks the folder (default: the
// system's temp folder, which should be a real disk, not tmpfs, for the numbers to mean much).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "platform/storage.h"

namespace {
namespace fs = std::filesystem;

struct Folder {
    Folder() {
        const char* base = std::getenv("FZ_BENCH_DIR");
        fs::path root = base && *base ? fs::path(base) : fs::temp_directory_path();
        path = root / ("fangzhi-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(path);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// About the size of a played game's encrypted save.
const std::string kContent = [] {
    std::string s(13000, 'A');
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij0123456789+/"[i % 48];
    return s;
}();

void BM_SaveWithoutBackup(benchmark::State& state) {
    Folder f;
    fz::platform::DataFolder data(f.path.string());
    data.write("cundang.json", kContent);
    for (auto _ : state) data.write("cundang.json", kContent);
}
BENCHMARK(BM_SaveWithoutBackup)->Unit(benchmark::kMicrosecond);

void BM_SaveKeepingBackupAsLink(benchmark::State& state) {
    Folder f;
    fz::platform::DataFolder data(f.path.string());
    data.write("cundang.json", kContent);
    for (auto _ : state) data.replace("cundang.json", kContent, "cundang.json.bak");
}
BENCHMARK(BM_SaveKeepingBackupAsLink)->Unit(benchmark::kMicrosecond);

void BM_SaveKeepingBackupAsCopy(benchmark::State& state) {
    Folder f;
    fz::platform::DataFolder data(f.path.string());
    data.write("cundang.json", kContent);
    for (auto _ : state) {
        data.copy("cundang.json", "cundang.json.bak");
        data.write("cundang.json", kContent);
    }
}
BENCHMARK(BM_SaveKeepingBackupAsCopy)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
