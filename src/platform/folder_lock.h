// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One game per data folder: an advisory lock on a file in the folder, held for the life of
// the process and dropped by the kernel however the process ends (a kill included), so a
// lock file left behind never blocks the next start.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <string>

namespace fz::platform {

class FolderLock {
  public:
    static inline const std::string kLockName = "fangzhi.lock";

    // Tries once and never waits; creates the folder and the lock file when they are
    // missing. The lock file is opened without following links and only when it is a
    // regular file of this user's; nothing is ever written through its name.
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // This process holds the folder.
    bool held() const { return fd_ >= 0; }
    // Another process holds it.
    bool busy() const { return busy_; }
    // Something other than a regular file of this user's stands where the lock file
    // belongs (a link, a folder, a FIFO, another user's file); it is left as it is.
    bool refused() const { return refused_; }
    // Why no lock could be taken (a folder that cannot be written, a refused lock file);
    // empty when held or busy.
    const std::string& problem() const { return problem_; }
    // The process holding a busy folder as this process sees it; 0 when it cannot tell
    // (a game in another PID namespace, a file system that does not say).
    pid_t holder() const { return holder_; }
    const std::string& folder() const { return folder_; }

    // Before a save into `folder`: the lock file's name still names the file this
    // process's lock on the folder holds. When nothing stands at the name (the file was
    // deleted, the folder made anew), the lock is taken again on a new file. False when
    // another game holds the folder or made the lock file that stands there now (it may
    // have saved and ended since): this process must not write over its progress, and it
    // stays false for the life of the lock. True when this process holds no lock on the
    // folder at all.
    static bool saves_allowed(const std::string& folder);

  private:
    void take();
    // The lock on fd is ours: kept, with the file it is on.
    void hold(int fd, const struct stat& st, bool writable);
    // Another holds it: who, where the system says.
    void name_holder(int fd, const struct stat& st);
    bool still_named() const;
    std::string path() const { return folder_ + "/" + kLockName; }

    std::string folder_;
    int fd_ = -1;
    uint64_t device_ = 0;
    uint64_t inode_ = 0;
    bool busy_ = false;
    bool refused_ = false;
    pid_t holder_ = 0;
    bool warned_ = false;  // that the lock cannot be taken again
    bool lost_ = false;    // another game took the folder: this process writes no more
    std::string problem_;
};

}  // namespace fz::platform
