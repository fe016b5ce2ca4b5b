// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The real game binary, timed from spawn to exit: start-up to the first finished tick with
// a save and with none, and an hour of headless play (simulation speed, peak memory).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_game.h"

extern char** environ;

namespace {
using namespace fz;
namespace fs = std::filesystem;

// FZ_GAME_BINARY, else the fangzhi built next to this benchmark's folder.
std::string game_binary() {
    if (const char* p = std::getenv("FZ_GAME_BINARY"); p && *p) return p;
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "fangzhi").string();
}

struct Run {
    double seconds = 0;   // spawn to exit, wall clock
    long max_rss_kb = 0;  // peak resident memory of the game
    double cpu_seconds = 0;
    std::string replies;
};

// The module that ends the window at its first presented frame, built next to this one.
std::string first_frame_probe() {
    return (fs::read_symlink("/proc/self/exe").parent_path() / "libfirst_frame_probe.so").string();
}

// Runs the game binary with `args`, `commands` on its standard input and `env` added to
// this process's environment.
Run run_binary(const std::vector<std::string>& args, const std::string& commands,
               const fs::path& scratch, const std::vector<std::string>& env = {}) {
    int in[2];
    if (::pipe(in) != 0) throw std::runtime_error("pipe");
    // The commands are in the pipe before the game starts, so it never waits for them.
    if (::write(in[1], commands.data(), commands.size()) != static_cast<ssize_t>(commands.size()))
        throw std::runtime_error("commands do not fit the pipe");
    ::close(in[1]);
    const std::string out = (scratch / "replies.txt").string();

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    posix_spawn_file_actions_addclose(&fa, in[0]);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    const std::string bin = game_binary();
    std::vector<std::string> all{bin};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> env_text = env;
    for (char** e = environ; *e; ++e) env_text.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env_text) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    auto t0 = std::chrono::steady_clock::now();
    int rc = posix_spawn(&pid, bin.c_str(), &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    ::close(in[0]);
    if (rc != 0) throw std::runtime_error("cannot start " + bin);
    int status = 0;
    rusage ru{};
    ::wait4(pid, &status, 0, &ru);
    auto t1 = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("the game failed");

    Run r;
    r.seconds = std::chrono::duration<double>(t1 - t0).count();
    r.max_rss_kb = ru.ru_maxrss;
    r.cpu_seconds = static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
                    static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
    std::ifstream f(out);
    std::stringstream ss;
    ss << f.rdbuf();
    r.replies = ss.str();
    return r;
}

// The headless game on `data_dir`, offline.
Run run_game(const fs::path& data_dir, const std::string& commands, const fs::path& scratch) {
    return run_binary({"--headless", "--no-age-check", "--seed", "1", "--data-dir",
                       data_dir.string(), "--time-url", "http://127.0.0.1:9/"},
                      commands, scratch);
}

void clear_folder(const fs::path& p) {
    for (auto& e : fs::directory_iterator(p)) fs::remove_all(e.path());
}

// Runs one measured start per iteration; `fresh` empties the data folder before each.
void measure_start(benchmark::State& state, bool fresh) {
    bench::ScratchDir scratch(bench::disk_root());
    fs::path data = scratch.path / "data";
    fs::create_directories(data);
    try {
        run_game(data, "tick 1\nquit\n", scratch.path);  // leaves a save behind
        for (auto _ : state) {
            if (fresh) clear_folder(data);
            Run r = run_game(data, "tick 1\nquit\n", scratch.path);
            if (r.replies != "ok\nok\n") state.SkipWithError("unexpected replies");
            state.SetIterationTime(r.seconds);
            state.counters["rss_mb"] = static_cast<double>(r.max_rss_kb) / 1024;
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

void BM_StartWithSave(benchmark::State& state) {
    measure_start(state, false);
}
BENCHMARK(BM_StartWithSave)->UseManualTime()->Unit(benchmark::kMillisecond);

// A first start completes the new record with one save per map.
void BM_StartNewGame(benchmark::State& state) {
    measure_start(state, true);
}
BENCHMARK(BM_StartNewGame)->UseManualTime()->Unit(benchmark::kMillisecond);

// The floor of any start: the binary loads its libraries, prints its help and exits.
void BM_StartHelpOnly(benchmark::State& state) {
    bench::ScratchDir scratch(bench::disk_root());
    try {
        for (auto _ : state)
            state.SetIterationTime(run_binary({"--help"}, "", scratch.path).seconds);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_StartHelpOnly)->UseManualTime()->Unit(benchmark::kMillisecond);

// The game's own part of a start with a save, in this process: boot and the first tick.
void BM_BootInProcess(benchmark::State& state) {
    bench::ScratchDir dir(bench::disk_root());
    auto settings = [&] {
        auto s = app::Settings::defaults();
        s.data_dir = dir.path.string();
        s.seed = 1;
        s.age_check = false;
        s.time_url = "http://127.0.0.1:9/";
        return s;
    }();
    platform::log_quiet(true);
    {
        platform::Host first;
        app::boot(first, settings);  // leaves the save behind
    }
    for (auto _ : state) {
        auto host = std::make_unique<platform::Host>();
        app::boot(*host, settings);
        host->tick();
        state.PauseTiming();  // tearing the game down is no part of its start
        host.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BootInProcess)->Unit(benchmark::kMillisecond);

// Process start to the first frame the window presents, with a save; needs a display (run
// under Xvfb). The preloaded probe ends the game right after that frame.
void BM_StartToFirstFrame(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display: run under Xvfb (scripts/bench.sh does)");
        return;
    }
    bench::ScratchDir scratch(bench::disk_root());
    fs::path data = scratch.path / "data";
    fs::create_directories(data);
    const std::vector<std::string> args{
        "--no-age-check", "--mute",      "--seed",     "1",
        "--data-dir",     data.string(), "--time-url", "http://127.0.0.1:9/"};
    const std::vector<std::string> env{"SDL_AUDIODRIVER=dummy",
                                       "LD_PRELOAD=" + first_frame_probe()};
    try {
        run_game(data, "tick 1\nquit\n", scratch.path);  // leaves a save behind
        for (auto _ : state)
            state.SetIterationTime(run_binary(args, "", scratch.path, env).seconds);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// A new game's first hour of play, its saves on the disk, start-up included.
void BM_HeadlessHour(benchmark::State& state) {
    constexpr int kTicks = 180000;  // one hour of game time
    bench::ScratchDir scratch(bench::disk_root());
    fs::path data = scratch.path / "data";
    fs::create_directories(data);
    try {
        for (auto _ : state) {
            clear_folder(data);
            Run r = run_game(data, "click but[24]\ntick " + std::to_string(kTicks) + "\nquit\n",
                             scratch.path);
            if (r.replies != "ok\nok\nok\n") state.SkipWithError("unexpected replies");
            state.SetIterationTime(r.seconds);
            state.counters["x_real_time"] = kTicks * 0.02 / r.seconds;
            state.counters["peak_rss_mb"] = static_cast<double>(r.max_rss_kb) / 1024;
            state.counters["cpu_s"] = r.cpu_seconds;
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_HeadlessHour)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
