// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The log: the same failure repeated while the game starts is written once, with its count.
#include "platform/log.h"

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>

#include "game_fixture.h"
#include "state/globe.h"
#include "state/tables/ditu_table.h"

using namespace fz;
using namespace fz::test;

TEST(RepeatFold, RepeatsAreCountedDistinctLinesAndInfoPassAsTheyAre) {
    platform::log_quiet(true);
    platform::LogCapture log;
    {
        platform::RepeatFold fold;
        platform::log_error("disk full");
        platform::log_info("80");
        platform::log_error("disk full");
        platform::log_warning("disk full");
        platform::log_error("disk gone");
        {
            platform::RepeatFold inner;  // folds nest: the count waits for the outer end
            platform::log_error("disk full");
        }
        platform::log_info("80");
        platform::log_error("disk gone");
        EXPECT_EQ(log.lines,
                  (std::vector<std::string>{"[error] disk full", "[info] 80", "[warning] disk full",
                                            "[error] disk gone", "[info] 80"}));
    }
    EXPECT_EQ(log.lines.size(), 7u);
    EXPECT_EQ(log.lines[5], "[error] disk full (repeated 2 more times)");
    EXPECT_EQ(log.lines[6], "[error] disk gone (repeated 1 more time)");
    // Outside a fold every line is written.
    platform::log_error("disk full");
    platform::log_error("disk full");
    EXPECT_EQ(log.count("[error] disk full"), 4) << "two, one with its count, and two more";
    platform::log_quiet(false);
}

class StartUpLog : public GameTest {};

TEST_F(StartUpLog, AFolderThatCannotBeWrittenIsReportedOnceWithTheCount) {
    // A data folder below a plain file can never be made, whoever runs the game.
    write_file(dir.path + "/file", "");
    settings.data_dir = dir.path + "/file/data";
    boot();
    auto first = std::find_if(log->lines.begin(), log->lines.end(),
                              [](auto& l) { return l.starts_with("[error] save failed"); });
    ASSERT_NE(first, log->lines.end());
    const std::string failure = *first;
    // A new record is written once per map of the table: a failure per map, one line and a
    // count.
    EXPECT_EQ(log->count(failure), 2);
    EXPECT_TRUE(
        log->contains(failure + " (repeated " + std::to_string(kDituCount - 1) + " more times)"));
    EXPECT_EQ(log->count("[error]"), 2) << "and nothing else failed";
    // Outside a fold (the game holds one for its whole run, this test none) each failing
    // save is written as it happens.
    log->lines.clear();
    globe::save();
    globe::save();
    EXPECT_EQ(log->count(failure), 2);
}

namespace {
// While alive, no file of this process may grow past `bytes`: every write beyond fails
// (EFBIG), whoever runs the test, the superuser too.
struct SmallFiles {
    rlimit old{};
    void (*old_signal)(int) = nullptr;
    explicit SmallFiles(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old);
        old_signal = signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending us
        rlimit small = old;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~SmallFiles() {
        setrlimit(RLIMIT_FSIZE, &old);
        signal(SIGXFSZ, old_signal);
    }
};
}  // namespace

TEST_F(StartUpLog, SavesFailingInPlayAreReportedOnceWithTheCount) {
    boot();
    log->lines.clear();
    {
        platform::RepeatFold game;  // as the game's run holds one
        SmallFiles small(256);
        // Each save fails part-way through a temporary file of its own name.
        for (int i = 0; i < 5; ++i) globe::save();
    }
    auto first = std::find_if(log->lines.begin(), log->lines.end(),
                              [](auto& l) { return l.starts_with("[error] save failed"); });
    ASSERT_NE(first, log->lines.end());
    const std::string failure = *first;
    EXPECT_EQ(failure.find(".tmp."), std::string::npos) << "names the save: " << failure;
    EXPECT_NE(failure.find(dir.path + "/cundang.json"), std::string::npos) << failure;
    EXPECT_EQ(log->count("[error]"), 2) << "one line and its count";
    EXPECT_TRUE(log->contains(failure + " (repeated 4 more times)"));
    // The folder is writable again: the next save goes through.
    log->lines.clear();
    globe::save();
    EXPECT_EQ(log->count("[error]"), 0);
}
