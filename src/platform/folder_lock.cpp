// flock() rather than fcntl(): its lock belongs to the open file, so it holds against a
// second open in the same process too, and closing some other descriptor of the file never
// drops it.
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace fz::platform {

FolderLock::FolderLock(const std::string& folder) : folder_(folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string path = folder + "/" + kLockName;
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A lock file someone else made read-only still takes a lock.
    if (fd_ < 0 && errno == EACCES) fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        problem_ = "cannot open " + path + ": " + std::strerror(errno);
        return;
    }
    int r;
    while ((r = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (r == 0) {
        // Who holds the folder, for the message of a second start.
        std::string me = std::to_string(::getpid()) + "\n";
        if (::ftruncate(fd_, 0) == 0) {
            ssize_t written = ::pwrite(fd_, me.data(), me.size(), 0);
            (void)written;  // only a courtesy to the message of a second start
        }
        return;
    }
    if (errno == EWOULDBLOCK) {
        busy_ = true;
        char buf[32] = {};
        ssize_t n = ::pread(fd_, buf, sizeof buf - 1, 0);
        if (n > 0) holder_ = std::strtol(buf, nullptr, 10);
    } else {
        problem_ = "cannot lock " + path + ": " + std::strerror(errno);
    }
    ::close(fd_);
    fd_ = -1;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace fz::platform
