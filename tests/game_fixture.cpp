// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The shared fixture of the game tests.
#include "game_fixture.h"

#include <fstream>
#include <random>

namespace fz::test {

// Gives a test its own quiet game on a throwaway data folder. SetUp points fixed settings at the
// TempDir, and boot then builds the host, layout and console from them. Commands, ticks and audio
// go through those objects, so boot has to come before them. File helpers move whole files as raw
// bytes.
std::string read_file(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const std::string& p, const std::string& s) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << s;
}

TempDir::TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto p = base / ("fangzhi-test-" + std::to_string(rd()));
        // False means the name is taken, so another number is drawn and only a folder made here is
        // later deleted.
        if (std::filesystem::create_directory(p)) {
            path = p.string();
            break;
        }
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    // The error code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path, ec);
}

void GameTest::SetUp() {
    settings = app::Settings::defaults();
    settings.data_dir = dir.path;
    settings.seed = 7;
    settings.age_check = false;
    settings.time_url = "http://127.0.0.1:9/";  // nothing listens there
    // A machine clock never set, which the game takes for none: only the network times a
    // test gives count, and when the page's failure comes changes no record.
    settings.machine_clock = [] { return int64_t{0}; };
    platform::log_quiet(true);
    log = std::make_unique<platform::LogCapture>();
}

void GameTest::boot() {
    // The console was built on the host, so it goes first.
    console.reset();
    host.reset();
    host = std::make_unique<platform::Host>();
    layout = app::boot(*host, settings);
    console = std::make_unique<app::Console>(*host, layout, &settings);
}

void GameTest::TearDown() {
    console.reset();
    host.reset();
    log.reset();
    platform::log_quiet(false);
}

std::string GameTest::cmd(const std::string& line) {
    return console->run(line).value_or("");
}

void GameTest::ticks(int n) {
    for (int i = 0; i < n; ++i) {
        host->tick();
        host->look();
    }
}

platform::SilentAudio& GameTest::audio() {
    return dynamic_cast<platform::SilentAudio&>(host->audio());
}

}  // namespace fz::test
