// One game per data folder: an advisory lock on a file in the folder, held for the life of
// the process and dropped by the kernel however the process ends (a kill included), so a
// lock file left behind never blocks the next start.
#pragma once

#include <string>

namespace fz::platform {

class FolderLock {
  public:
    static inline const std::string kLockName = "fangzhi.lock";

    // Tries once and never waits; creates the folder and the lock file when they are
    // missing.
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // This process holds the folder.
    bool held() const { return fd_ >= 0 && !busy_; }
    // Another process holds it.
    bool busy() const { return busy_; }
    // Why no lock could be taken at all (a folder that cannot be written, say); empty when
    // held or busy.
    const std::string& problem() const { return problem_; }
    // The process holding a busy folder, as it wrote itself into the lock file; 0 when
    // unknown.
    long holder() const { return holder_; }
    const std::string& folder() const { return folder_; }

  private:
    std::string folder_;
    int fd_ = -1;
    bool busy_ = false;
    long holder_ = 0;
    std::string problem_;
};

}  // namespace fz::platform
