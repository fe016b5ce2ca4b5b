// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Battle speed: the steady battle tick (every fighter, combat numbers, fades), the endless
// play of a strong character, one victory with its save, and an hour of a new game.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>

#include "app/boot.h"
#include "battle/battle.h"
#include "platform/host.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/slots.h"
#include "widgets/floating_text.h"

using namespace fz;

namespace {

// A fresh game in its own temporary data folder, removed afterwards.
struct Game {
    explicit Game(uint64_t seed = 3) {
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() / ("fangzhi-bench-" + std::to_string(rd()));
        std::filesystem::create_directories(dir);
        platform::log_quiet(true);
        auto s = app::Settings::defaults();
        s.data_dir = dir.string();
        s.seed = seed;
        s.age_check = false;
        s.time_url = "http://127.0.0.1:9/";  // nothing listens there
        host = std::make_unique<platform::Host>();
        layout = app::boot(*host, s);
    }
    ~Game() {
        host.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) host->tick();
    }
    void start_fight() {
        host->press(zhuye::arry_but[+but::start]);
        ticks(25);
    }
    Node* hero() { return zhuye::arry_but[+but::hero]; }
    static battle* fighter(Node* card) { return card->get<battle>(); }

    std::filesystem::path dir;
    std::unique_ptr<platform::Host> host;
    ScreenLayout layout;
};

// Every fighter attacks and every number floats, but nobody falls: the tick of a fight in
// full swing. A few fades run on cards that stay on the board.
void BM_SteadyBattleTick(benchmark::State& state) {
    Game g;
    g.start_fight();
    auto sturdy = [](Node* c) {
        auto& r = Game::fighter(c)->p_shuxing;
        r.hp = r.maxhp = "1000000000";
    };
    sturdy(g.hero());
    for (Node* c : globe::battle_sz.at(1)) sturdy(c);
    g.ticks(3000);  // warm the pools
    int64_t t = 0;
    for (auto _ : state) {
        // Keep two cards fading and reappearing, as fallen cards do between fights.
        if (++t % 40 == 0)
            for (size_t k : {4, 5}) {
                Node* c = globe::battle_sz[1][k];
                c->edit_group()->alpha = 1;
                c->get<jianyin2>()->js = 1;
            }
        g.host->tick();
    }
    state.counters["nodes"] = static_cast<double>(ui::live_nodes());
}
BENCHMARK(BM_SteadyBattleTick);

// A strong character on map 0: a kill every second, with its fade, rewards, save and, every
// six kills, a new lay-out. The cost per tick, saves included.
void BM_EndlessPlayTick(benchmark::State& state) {
    Game g;
    globe::cundang_data.add_sx = {"50", "50", "0"};
    g.start_fight();
    g.ticks(3000);
    for (auto _ : state) g.host->tick();
    state.counters["gold"] = to_f(globe::cundang_data.wp_sz.at(0));
}
BENCHMARK(BM_EndlessPlayTick);

// One victory: the felling blow, the rewards of map 0 and the save of the whole record.
void BM_Victory(benchmark::State& state) {
    Game g;
    g.start_fight();
    globe::battle_bool = false;  // only the blows below happen
    battle* h = Game::fighter(g.hero());
    Node* target = globe::battle_sz.at(1).at(0);
    auto& record = Game::fighter(target)->p_shuxing;
    std::vector<Node*> anchors{g.hero()->images().at(9), target->images().at(9),
                               zhuye::arry_image[+image::reward_anchor]};
    for (auto _ : state) {
        record.hp = "0.1";
        h->battle_jisuan(h->p_shuxing, record, 0);
        state.PauseTiming();
        // Let the numbers expire as they would over the next second.
        for (Node* a : anchors)
            for (auto& e : a->children()) e->edit_group()->alpha = 0;
        state.ResumeTiming();
    }
    state.counters["level"] = to_f(juse().level);
}
BENCHMARK(BM_Victory)->Unit(benchmark::kMicrosecond);

// An hour of game time from a new game: ticks per second of wall clock and the node count
// at half time and at the end (equal once the pools are warm).
void BM_NewGameHour(benchmark::State& state) {
    for (auto _ : state) {
        Game g(1);
        g.start_fight();
        g.ticks(90000);
        double half = static_cast<double>(ui::live_nodes());
        g.ticks(90000);
        state.counters["nodes_half"] = half;
        state.counters["nodes_end"] = static_cast<double>(ui::live_nodes());
        state.counters["level"] = to_f(juse().level);
    }
}
BENCHMARK(BM_NewGameHour)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
