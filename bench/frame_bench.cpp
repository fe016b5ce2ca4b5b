// The cost of a frame in the software renderer: the full screen of a running fight with its
// texts cached, the same with every text rendered afresh, a fight frame repainted only where
// it changed (what the window does), and a frame where nothing changed (the window only
// fingerprints the scene and skips the draw).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>

#include "app/boot.h"
#include "app/canvas.h"
#include "app/console.h"
#include "platform/log.h"

namespace {
using namespace fz;

// A game in the middle of a fight, in a folder of its own.
struct RunningFight {
    std::filesystem::path dir;
    platform::Host host;
    RunningFight() {
        dir = std::filesystem::temp_directory_path() /
              ("fangzhi-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir);
        platform::log_quiet(true);
        auto s = app::Settings::defaults();
        s.data_dir = dir.string();
        s.seed = 11;
        s.age_check = false;
        s.time_url = "http://127.0.0.1:9/";
        auto layout = app::boot(host, s);
        app::Console console(host, layout);
        console.run("click but[24]");
        console.run("tick 400");
    }
    ~RunningFight() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void BM_FrameCachedText(benchmark::State& state) {
    RunningFight game;
    app::Canvas canvas(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                       app::find_cjk_font(""));
    canvas.draw(game.host.root());
    for (auto _ : state) canvas.draw(game.host.root());
    state.counters["labels"] = canvas.scene().last.labels;
    state.counters["images"] = canvas.scene().last.images;
    state.counters["text_renders"] = static_cast<double>(canvas.scene().texts().renders);
}
BENCHMARK(BM_FrameCachedText)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_FrameFreshText(benchmark::State& state) {
    RunningFight game;
    app::Canvas canvas(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                       app::find_cjk_font(""));
    for (auto _ : state) {
        canvas.scene().texts().clear();
        canvas.draw(game.host.root());
    }
}
BENCHMARK(BM_FrameFreshText)->Args({540, 960})->Unit(benchmark::kMillisecond)->UseRealTime();

// With ticks between frames: what a frame of a running fight costs on average.
void BM_FrameWhileFighting(benchmark::State& state) {
    RunningFight game;
    app::Canvas canvas(540, 960, app::find_cjk_font(""));
    canvas.draw(game.host.root());
    for (auto _ : state) {
        state.PauseTiming();
        game.host.tick();
        state.ResumeTiming();
        canvas.draw(game.host.root());
    }
}
BENCHMARK(BM_FrameWhileFighting)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the window paints a frame during a fight: one tick on, lay the frame out, find what
// changed and repaint only that.
void BM_FrameRepaintChanged(benchmark::State& state) {
    RunningFight game;
    app::Canvas canvas(540, 960, app::find_cjk_font(""));
    auto& scene = canvas.scene();
    canvas.draw(game.host.root());
    double area = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.host.tick();
        state.ResumeTiming();
        scene.layout(game.host.root(), 540, 960);
        for (const SDL_Rect& r : scene.damage()) {
            scene.paint(&r);
            area += static_cast<double>(r.w) * r.h;
        }
        canvas.flush();
    }
    state.counters["repainted_share"] =
        area / static_cast<double>(state.iterations()) / (540.0 * 960.0);
}
BENCHMARK(BM_FrameRepaintChanged)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FrameUnchanged(benchmark::State& state) {
    RunningFight game;
    uint64_t sig = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(sig = app::scene_signature(game.host.root(), 540, 960));
}
BENCHMARK(BM_FrameUnchanged)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
