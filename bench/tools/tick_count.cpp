// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// tick_count SCENE TICKS [look]: the steady fights of battle_bench and boss_bench, set up
// the same way, then TICKS ticks inside fz_measured_ticks (each followed by the screen's
// look with `look`, as the console and the window do). Under
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect=fz_measured_ticks
// the instructions counted are those of the ticks alone: a count that does not move with the
// machine's load, unlike the benchmarks' times (scripts/tick_count.sh divides it by TICKS).
// SCENE: battle (an ordinary fight of seven fighters), boss, or endless (battle_bench's
// endless play: a strong character on map 0, a kill a second with its save, a new lay-out
// every six).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_game.h"
#include "platform/ui.h"
#include "widgets/floating_text.h"

namespace {
using namespace fz;

// What a measured tick does besides the host's tick: the battle benchmark keeps two cards
// fading and reappearing, the boss benchmark heals everyone now and then.
struct Scene {
    std::string name;
    bool boss = false;
    bool look = false;
    int64_t t = 0;
    bench::BenchGame* g = nullptr;
    void before_tick() {
        ++t;
        if (name == "battle" && t % 40 == 0)
            for (size_t k : {4, 5}) {
                ui::Node* c = globe::battle_sz[1][k];
                c->edit_group()->alpha = 1;
                c->get<jianyin2>()->js = 1;
            }
        if (boss && t % 20000 == 0) g->heal_everyone();
    }
};
}  // namespace

// Not inlined, and with a plain name, so that callgrind can collect inside it alone.
extern "C" [[gnu::noinline]] void fz_measured_ticks(Scene& s, long n) {
    for (long i = 0; i < n; ++i) {
        s.before_tick();
        s.g->host->tick();
        if (s.look) s.g->host->look();
    }
}

int main(int argc, char** argv) {
    Scene s;
    s.name = argc > 1 ? argv[1] : "";
    if (argc < 3 || (s.name != "battle" && s.name != "boss" && s.name != "endless")) {
        std::fprintf(stderr, "usage: tick_count battle|boss|endless TICKS [look]\n");
        return 2;
    }
    s.boss = s.name == "boss";
    s.look = argc > 3 && std::string(argv[3]) == "look";
    long n = std::strtol(argv[2], nullptr, 10);
    bench::BenchGame g;
    s.g = &g;
    if (s.boss) {
        g.stand_on_first_boss_map();
        g.start_fight();
        g.make_everyone_sturdy();
    } else if (s.name == "endless") {
        globe::cundang_data.add_sx = {"50", "50", "0"};
        g.start_fight();
    } else {
        g.start_fight();
        auto sturdy = [](ui::Node* c) {
            auto& r = c->get<battle>()->p_shuxing;
            r.hp = r.maxhp = "1000000000";
        };
        sturdy(zhuye::arry_but[+but::hero]);
        for (ui::Node* c : globe::battle_sz.at(1)) sturdy(c);
    }
    g.ticks(3000);  // warm the pools, as the benchmarks do
    if (s.boss) {
        if (globe::battle_sz.at(1).size() != 1) {
            std::fprintf(stderr, "tick_count: not a boss fight\n");
            return 1;
        }
        g.heal_everyone();
    }
    fz_measured_ticks(s, n);
    std::printf("%s%s: %ld ticks, %lld nodes, %.0f hit points lost, %s gold\n", argv[1],
                s.look ? " (looked at)" : "", n, static_cast<long long>(ui::live_nodes()),
                g.heal_everyone(), globe::cundang_data.wp_sz.at(0).c_str());
    return 0;
}
