// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of a frame in the software renderer: the full screen of a running fight with its
// texts cached (an early ordinary fight, and a busy late-game one with every kind of floating
// text in flight), the same with every text rendered afresh, a frame of a running fight, and a
// fight frame repainted only where it changed (what the window does), back to back and after
// a frame's sleep. A frame where nothing changed costs the window no benchmark: the root's
// change stamp tells it, with no walk.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <thread>

#include "app/boot.h"
#include "app/console.h"
#include "front/canvas.h"
#include "late_game.h"
#include "platform/log.h"
#include "widgets/floating_text.h"

namespace {
using namespace fz;

enum class Scene { ordinary, late_game };

// The floating texts now in flight, by kind: combat numbers, life steal, true damage,
// rewards, drops (weapon growth, fruit, the full-drops notice) and messages.
struct InFlight {
    int damage = 0, steal = 0, true_damage = 0, rewards = 0, drops = 0, messages = 0;
    bool all() const {
        return damage && steal && true_damage && rewards && drops > 1 && messages > 1;
    }
};

void count_in_flight(ui::Node& n, InFlight& seen) {
    if (!n.active_self() || n.alpha() <= 0) return;
    if (n.label() && n.get<text_dis>() && n.alpha() >= 1) {
        const std::string& t = n.label()->text;
        auto has = [&t](const char* s) { return t.find(s) != std::string::npos; };
        if (t.empty())
            ++seen.messages;  // a message's root label; its text is the label under it
        else if (has("吸血"))
            ++seen.steal;
        else if (has("真伤"))
            ++seen.true_damage;
        else if (has("金币") || has("经验"))
            ++seen.rewards;
        else if (has("+1") || has("已满"))
            ++seen.drops;
        else
            ++seen.damage;
    }
    for (auto& c : n.children()) count_in_flight(*c, seen);
}

// A game in the middle of a fight, in a folder of its own.
struct RunningFight {
    std::filesystem::path dir;
    std::unique_ptr<platform::Host> host;
    InFlight in_flight;
    explicit RunningFight(Scene scene = Scene::ordinary) {
        dir = std::filesystem::temp_directory_path() /
              ("fangzhi-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir);
        platform::log_quiet(true);
        auto s = app::Settings::defaults();
        s.data_dir = dir.string();
        s.seed = 11;
        s.age_check = false;
        s.time_url = "http://127.0.0.1:9/";
        if (scene == Scene::late_game) {
            // Written by one start, played by the next, as a player would come back to it.
            platform::Host writer;
            app::boot(writer, s);
            bench::make_late_game();
        }
        host = std::make_unique<platform::Host>();
        auto layout = app::boot(*host, s);
        app::Console console(*host, layout);
        console.run("click but[24]");
        console.run("tick 400");
        if (scene == Scene::ordinary) return;
        // On to the busiest moment: every kind of floating text in flight at once.
        for (int t = 0; t < 6000 && !in_flight.all(); ++t) {
            host->tick();
            host->look();
            if (t % 40 == 0) globe::text_dis_f(t % 80 == 0 ? "金币不足!" : "装备满了!", 80);
            in_flight = {};
            count_in_flight(host->root(), in_flight);
        }
    }
    ~RunningFight() {
        host.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void BM_FrameCachedText(benchmark::State& state) {
    RunningFight game(state.range(2) ? Scene::late_game : Scene::ordinary);
    if (state.range(2) && !game.in_flight.all()) {
        state.SkipWithError("the late-game fight never had every kind of text in flight");
        return;
    }
    front::Canvas canvas(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                         front::find_cjk_font(""));
    canvas.draw(game.host->root());
    for (auto _ : state) canvas.draw(game.host->root());
    state.counters["labels"] = canvas.scene().last.labels;
    state.counters["images"] = canvas.scene().last.images;
    int pictures = 0;
    for (const front::DrawItem& it : canvas.scene().items())
        pictures += it.kind == front::DrawItem::Kind::picture;
    state.counters["pictures"] = pictures;  // the drawings among the images
    state.counters["text_renders"] = static_cast<double>(canvas.scene().texts().renders);
}
BENCHMARK(BM_FrameCachedText)
    ->ArgNames({"w", "h", "late"})
    ->Args({540, 960, 0})
    ->Args({1080, 1920, 0})
    ->Args({540, 960, 1})
    ->Args({1080, 1920, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_FrameFreshText(benchmark::State& state) {
    RunningFight game;
    front::Canvas canvas(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                         front::find_cjk_font(""));
    for (auto _ : state) {
        canvas.scene().texts().clear();
        canvas.draw(game.host->root());
    }
}
BENCHMARK(BM_FrameFreshText)->Args({540, 960})->Unit(benchmark::kMillisecond)->UseRealTime();

// With ticks between frames: what a frame of a running fight costs on average.
void BM_FrameWhileFighting(benchmark::State& state) {
    RunningFight game;
    front::Canvas canvas(540, 960, front::find_cjk_font(""));
    canvas.draw(game.host->root());
    for (auto _ : state) {
        state.PauseTiming();
        game.host->tick();
        state.ResumeTiming();
        game.host->look();
        canvas.draw(game.host->root());
    }
}
BENCHMARK(BM_FrameWhileFighting)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the window paints a frame during a fight: one tick on, lay the frame out, find what
// changed and repaint only that. `pause`: how long to wait first, untimed, as the window
// sleeps between its frames.
void repaint_changed(benchmark::State& state, std::chrono::milliseconds pause) {
    RunningFight game;
    front::Canvas canvas(540, 960, front::find_cjk_font(""));
    auto& scene = canvas.scene();
    canvas.draw(game.host->root());
    double area = 0, rects = 0, walked = 0, reused = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.host->tick();
        if (pause.count() > 0) std::this_thread::sleep_for(pause);
        state.ResumeTiming();
        game.host->look();
        scene.layout(game.host->root(), 540, 960);
        walked += scene.last.walked;
        reused += scene.last.reused;
        for (const SDL_Rect& r : scene.damage()) {
            scene.paint(&r);
            area += static_cast<double>(r.w) * r.h;
            ++rects;
        }
        canvas.flush();
    }
    state.counters["rects"] = rects / static_cast<double>(state.iterations());
    // Nodes the layout walked and subtrees it took from the frame before, a frame.
    state.counters["walked"] = walked / static_cast<double>(state.iterations());
    state.counters["reused"] = reused / static_cast<double>(state.iterations());
    state.counters["repainted_share"] =
        area / static_cast<double>(state.iterations()) / (540.0 * 960.0);
}

void BM_FrameRepaintChanged(benchmark::State& state) {
    repaint_changed(state, std::chrono::milliseconds(0));
}
BENCHMARK(BM_FrameRepaintChanged)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same after 40 ms asleep, a frame's time at 25 fps, which is how the window meets it: on
// a machine shared with others the caches have gone cold by then, and the same frame costs
// several times what it costs back to back.
void BM_FrameRepaintAfterSleep(benchmark::State& state) {
    repaint_changed(state, std::chrono::milliseconds(40));
}
BENCHMARK(BM_FrameRepaintAfterSleep)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
