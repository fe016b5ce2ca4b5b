// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// flock() rather than fcntl(): its lock belongs to the open file, so it holds against a
// second open in the same process too, and closing some other descriptor of the file never
// drops it. A POSIX record lock is taken beside it only so that a second start can ask the
// kernel who holds the folder: the kernel names that process as the asker's own PID
// namespace sees it, where a number written into the file would name it as the holder's.
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/log.h"

namespace fz::platform {

namespace {
// The locks this process holds, in the order taken.
std::vector<FolderLock*>& held_locks() {
    static std::vector<FolderLock*> locks;
    return locks;
}

const char* kind_of(mode_t mode) {
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "no regular file";
}

// Why what stands at the lock file's name is no lock file of ours; empty when it is one.
std::string unfit(const struct stat& st) {
    if (!S_ISREG(st.st_mode)) return kind_of(st.st_mode);
    if (st.st_uid != ::geteuid()) return "another user's file";
    return "";
}
}  // namespace

FolderLock::FolderLock(const std::string& folder) : folder_(folder) {
    take();
    if (held()) held_locks().push_back(this);
}

FolderLock::~FolderLock() {
    auto& locks = held_locks();
    locks.erase(std::remove(locks.begin(), locks.end(), this), locks.end());
    if (fd_ >= 0) ::close(fd_);
}

void FolderLock::take() {
    busy_ = false;
    refused_ = false;
    holder_ = 0;
    problem_.clear();
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        problem_ = "cannot create the folder " + folder_ + ": " + ec.message();
        return;
    }
    const std::string file = path();
    auto refuse = [&](const std::string& what) {
        refused_ = true;
        problem_ = file + " is " + what + ", not a lock file of this user's; it is left as it is";
    };
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0) {
        if (auto why = unfit(st); !why.empty()) return refuse(why);
    }
    // O_NONBLOCK: a FIFO put there after the look above must not hang the open.
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    bool writable = true;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | flags, 0644);
    int open_errno = errno;
    // A lock file this user made read-only still takes a lock.
    if (fd < 0 && errno == EACCES) {
        fd = ::open(file.c_str(), O_RDONLY | flags);
        writable = false;
        if (fd < 0 && errno != ENOENT) open_errno = errno;
    }
    if (fd < 0) {
        if (open_errno == ELOOP) return refuse("a symbolic link");
        problem_ = "cannot open " + file + ": " + std::strerror(open_errno);
        return;
    }
    if (::fstat(fd, &st) != 0 || !unfit(st).empty()) {
        std::string why = unfit(st);
        ::close(fd);
        return refuse(why.empty() ? "not to be examined" : why);
    }
    int r;
    while ((r = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (r == 0) return hold(fd, st, writable);
    if (errno == EWOULDBLOCK) {
        busy_ = true;
        name_holder(fd, st);
    } else {
        problem_ = "cannot lock " + file + ": " + std::strerror(errno);
    }
    ::close(fd);
}

void FolderLock::hold(int fd, const struct stat& st, bool writable) {
    fd_ = fd;
    device_ = static_cast<uint64_t>(st.st_dev);
    inode_ = static_cast<uint64_t>(st.st_ino);
    struct flock name {};
    name.l_type = writable ? F_WRLCK : F_RDLCK;
    name.l_whence = SEEK_SET;
    (void)::fcntl(fd, F_SETLK, &name);  // only names the holder to a second start
}

void FolderLock::name_holder(int fd, const struct stat& st) {
    struct flock ask {};
    ask.l_type = F_WRLCK;
    ask.l_whence = SEEK_SET;
    if (::fcntl(fd, F_GETLK, &ask) == 0 && ask.l_type != F_UNLCK && ask.l_pid > 0)
        holder_ = ask.l_pid;
    // Record locks never conflict within one process: the kernel does not name us.
    for (const FolderLock* other : held_locks())
        if (other->device_ == static_cast<uint64_t>(st.st_dev) &&
            other->inode_ == static_cast<uint64_t>(st.st_ino))
            holder_ = ::getpid();
}

bool FolderLock::still_named() const {
    struct stat st {};
    return ::lstat(path().c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           static_cast<uint64_t>(st.st_dev) == device_ &&
           static_cast<uint64_t>(st.st_ino) == inode_;
}

bool FolderLock::saves_allowed(const std::string& folder) {
    auto& locks = held_locks();
    // The first taken: the game's own, however many the process took after it.
    auto it = std::find_if(locks.begin(), locks.end(),
                           [&](const FolderLock* l) { return l->folder_ == folder; });
    if (it == locks.end()) return true;
    FolderLock& lock = **it;
    if (lock.lost_) return false;
    if (lock.still_named()) return true;
    // Another lock file in its place was made by a game that found the folder free: that
    // game's progress may be on disk now, whether it still runs or has ended since, and
    // nothing tells which. A name with nothing there (deleted, the folder made anew) was
    // taken by no game, or its file would stand there. Links and other files no game would
    // lock are refused below as before.
    struct stat st {};
    if (::lstat(lock.path().c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        lock.lost_ = true;
        return false;
    }
    const int old = lock.fd_;
    const uint64_t old_device = lock.device_, old_inode = lock.inode_;
    lock.fd_ = -1;
    lock.take();
    if (lock.held()) {
        ::close(old);
        log_warning("the lock file {} was gone or replaced; the folder is locked again",
                    lock.path());
        return true;
    }
    // The old lock stays: where nothing can be locked now, no other game can start either.
    const bool busy = lock.busy();
    lock.lost_ = busy;
    if (!busy && !lock.warned_)
        log_warning("the lock file {} was gone or replaced and cannot be taken again: {}",
                    lock.path(), lock.problem());
    lock.warned_ = lock.warned_ || !busy;
    lock.fd_ = old;
    lock.device_ = old_device;
    lock.inode_ = old_inode;
    return !busy;
}

}  // namespace fz::platform
