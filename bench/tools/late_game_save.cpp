// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// late_game_save DIR: writes the late-game save (bench/late_game.h) into the data folder
// DIR, encrypted as the game's default settings write it, for scripts/window_load.sh.
#include <filesystem>
#include <iostream>

#include "app/boot.h"
#include "late_game.h"
#include "platform/host.h"
#include "platform/log.h"

int main(int argc, char** argv) {
    using namespace fz;
    if (argc != 2) {
        std::cerr << "usage: late_game_save DIR\n";
        return 2;
    }
    try {
        std::filesystem::create_directories(argv[1]);
        platform::log_quiet(true);
        auto s = app::Settings::defaults();
        s.data_dir = argv[1];
        s.age_check = false;
        s.time_url = "http://127.0.0.1:9/";  // nothing listens there
        platform::Host host;
        app::boot(host, s);
        bench::make_late_game();
    } catch (const std::exception& e) {
        std::cerr << "late_game_save: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
