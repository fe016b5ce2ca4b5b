// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The words of a refused start; the lock itself is platform/folder_lock.
#include "app/folder_guard.h"

#include "platform/storage.h"

namespace fz::app {

// Picks the data folder and words refusals from a lock's state, without locking or printing
// anything itself.
std::string data_folder(const Settings& s) {
    // Must stay the same choice as in boot(), or the folder named here would not be the one the
    // game saves in.
    return s.data_dir.empty() ? platform::default_data_folder() : s.data_dir;
}

std::string busy_line(const platform::FolderLock& lock, const std::string& consequence) {
    // A holder of 0 or below gives no process number to show.
    std::string who = lock.holder() > 0 ? " (process " + std::to_string(lock.holder()) + ")"
                                        : " (which process, this one cannot tell)";
    return "方志已在运行: another game" + who + " holds the data folder " + lock.folder() + "; " +
           consequence;
}

std::string refused_line(const platform::FolderLock& lock, const std::string& consequence) {
    return "方志无法锁定数据文件夹: " + lock.problem() + "; " + consequence;
}

}  // namespace fz::app
