// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A game booted headless for the benchmarks, in a folder of its own (on the disk by default,
// or under a folder given, e.g. tmpfs), removed afterwards.
#pragma once

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/boot.h"
#include "battle/battle.h"
#include "platform/host.h"
#include "platform/log.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/slots.h"
#include "world/ditu.h"

namespace fz::bench {

// The disk the player's save lives on: FZ_BENCH_DIR, else the system's temp folder.
inline std::filesystem::path disk_root() {
    const char* base = std::getenv("FZ_BENCH_DIR");
    return base && *base ? std::filesystem::path(base) : std::filesystem::temp_directory_path();
}

// A memory-backed folder: there fsync has nothing to wait for.
inline std::filesystem::path tmpfs_root() {
    return "/dev/shm";
}

struct ScratchDir {
    explicit ScratchDir(const std::filesystem::path& root) {
        path = root / ("fangzhi-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(path);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    std::filesystem::path path;
};

struct BenchGame {
    explicit BenchGame(const std::filesystem::path& root = disk_root(), uint64_t seed = 3)
        : dir(root) {
        platform::log_quiet(true);
        auto s = app::Settings::defaults();
        s.data_dir = dir.path.string();
        s.seed = seed;
        s.age_check = false;
        s.time_url = "http://127.0.0.1:9/";  // nothing listens there
        host = std::make_unique<platform::Host>();
        layout = app::boot(*host, s);
    }
    ~BenchGame() { host.reset(); }

    void ticks(int n) {
        for (int i = 0; i < n; ++i) host->tick();
    }
    // The opening panel's start button, as the player presses it.
    void start_fight() {
        host->press(zhuye::arry_but[+but::start]);
        ticks(25);
    }
    // Moves the character to the first boss map, as the challenge panel would; the fight
    // is laid out when the start button is pressed.
    void stand_on_first_boss_map() {
        const auto& rows = ditu::ditu_gouzao_sz;
        for (size_t i = 0; i < rows.size(); ++i)
            if (to_i(rows[i].gw_nandu) < 0) {
                juse().ditu_in = itext(static_cast<int>(i));
                return;
            }
    }
    // A fighter that nothing fells within tens of thousands of blows, so the fight goes on
    // without victories or saves; small enough that single blows still count in a float.
    static constexpr const char* kSturdyHp = "1000000";
    static void make_sturdy(ui::Node* card) {
        auto& r = card->get<battle>()->p_shuxing;
        r.hp = r.maxhp = kSturdyHp;
    }
    void make_everyone_sturdy() {
        for (auto& side : globe::battle_sz)
            for (ui::Node* c : side) make_sturdy(c);
    }
    // Heals everyone on the board; gives the hit points lost since the last heal.
    double heal_everyone() {
        double lost = 0;
        for (auto& side : globe::battle_sz)
            for (ui::Node* c : side) {
                auto& r = c->get<battle>()->p_shuxing;
                lost += to_f(r.maxhp) - to_f(r.hp);
                r.hp = r.maxhp;
            }
        return lost;
    }

    ScratchDir dir;
    std::unique_ptr<platform::Host> host;
    ScreenLayout layout;
};

}  // namespace fz::bench
