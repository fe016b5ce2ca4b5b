// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh game, headless, in its own temporary data folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/boot.h"
#include "app/console.h"
#include "platform/host.h"
#include "platform/log.h"

namespace fz::test {

// Whole-file reads and writes for preparing and inspecting saves.
std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& content);

// A new empty folder under the system's temp folder, removed at the end.
struct TempDir {
    TempDir();
    ~TempDir();
    std::string path;
};

class GameTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts (or restarts) the game on the same data folder with the current settings.
    void boot();
    // Runs a console command and gives its reply.
    std::string cmd(const std::string& line);
    void ticks(int n);
    platform::SilentAudio& audio();

    TempDir dir;
    app::Settings settings;
    std::unique_ptr<platform::Host> host;
    std::unique_ptr<app::Console> console;
    ScreenLayout layout;
    std::unique_ptr<platform::LogCapture> log;
};

}  // namespace fz::test
