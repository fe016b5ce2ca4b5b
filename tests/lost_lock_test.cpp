// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A game whose folder lock was lost to another game writes no save again in that run,
// whatever became of the other game: its progress is what the folder holds now.
#include <filesystem>
#include <optional>

#include "game_fixture.h"
#include "platform/folder_lock.h"
#include "state/globe.h"
#include "state/save_store.h"

using namespace fz;
using namespace fz::test;
namespace fs = std::filesystem;

namespace {

const char* kStopped = "另一个方志正在使用此存档,本局不再保存";

class LostLock : public GameTest {
  protected:
    std::string main_path() { return dir.path + "/cundang.json"; }
    std::string lock_path() { return dir.path + "/" + platform::FolderLock::kLockName; }
    dang stored() { return JsonSaveLoadModule::decode(read_file(main_path())); }
    int lines_with(const std::string& part) {
        int n = 0;
        for (auto& l : log->lines) n += l.find(part) != std::string::npos;
        return n;
    }
};

}  // namespace

// Game A holds the folder; its lock file is deleted; game B starts (a lock file of its
// own), saves, and ends before A saves again. A must not take the folder back. The same
// when B still runs at A's first save and ends before its second.
TEST_F(LostLock, AGameThatLostItsLockNeverSavesAgainOnceTheOtherEnded) {
    for (bool other_ended_first : {true, false}) {
        SCOPED_TRACE(other_ended_first ? "the other game ended before the save"
                                       : "the other game ended between two saves");
        boot();
        log->lines.clear();
        platform::FolderLock a(dir.path);  // game A's, as its start takes it
        ASSERT_TRUE(a.held()) << a.problem();
        globe::cundang_data.tt = 11;
        globe::save();
        ASSERT_EQ(stored().tt, 11);

        fs::remove(lock_path());
        std::optional<platform::FolderLock> b;
        b.emplace(dir.path);  // game B: the folder looks free
        ASSERT_TRUE(b->held());
        dang progress = globe::cundang_data;
        progress.tt = 55;
        write_file(main_path(), JsonSaveLoadModule::encode(progress));  // B's save
        if (other_ended_first) b.reset();

        globe::cundang_data.tt = 22;
        globe::save();
        b.reset();
        globe::cundang_data.tt = 33;
        globe::save();
        EXPECT_EQ(stored().tt, 55) << "B's progress stays";
        EXPECT_EQ(cmd("messages"), std::string("[\"") + kStopped + "\"]") << "said once";
        EXPECT_EQ(lines_with("this one saves no more"), 1);
        platform::FolderLock c(dir.path);
        EXPECT_TRUE(c.held()) << "A did not take the folder back";
    }
}
