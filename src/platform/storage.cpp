// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Durable file writes on POSIX: open, write, fsync, close, rename, fsync the folder.
#include "platform/storage.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "platform/log.h"

namespace fz::platform {

namespace {
std::runtime_error sys_error(const std::string& what, const std::string& path) {
    return std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

void write_all(int fd, const std::string& content, const std::string& path) {
    const char* p = content.data();
    size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw sys_error("cannot write", path);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
}

void sync_folder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;  // nothing more we can do for durability
    ::fsync(fd);
    ::close(fd);
}

std::atomic<unsigned> g_temp_counter{0};

constexpr const char* kTempMark = ".tmp.";

std::string temp_name(const std::string& target) {
    return target + kTempMark + std::to_string(::getpid()) + "." + std::to_string(g_temp_counter++);
}

// A new file next to `target` holding `content`, written through to the disk when `sync`.
// A failure names the target: the temporary's name differs every time, and a folder that
// refuses one save refuses the next alike (the log folds repeated lines into a count).
std::string write_temp(const std::string& target, const std::string& content, bool sync = true) {
    std::string temp = temp_name(target);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) throw sys_error("cannot write", target);
    try {
        write_all(fd, content, target);
        if (sync && ::fsync(fd) != 0) throw sys_error("cannot sync", target);
    } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    if (::close(fd) != 0) {
        auto err = sys_error("cannot close", target);
        ::unlink(temp.c_str());
        throw err;
    }
    return temp;
}

// At most `limit` bytes are ever read: a file that is larger (or grows while it is read)
// is refused, whatever its size said when it was opened.
std::string read_file(const std::string& p, size_t limit = SIZE_MAX) {
    int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw sys_error("cannot open", p);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw sys_error("cannot open", p);
    if (!S_ISREG(st.st_mode)) throw std::runtime_error("cannot read " + p + ": not a file");
    auto too_large = [&](uint64_t bytes) {
        return std::runtime_error("cannot read " + p + ": it holds " + std::to_string(bytes) +
                                  " bytes, more than " + std::to_string(limit));
    };
    if (static_cast<uint64_t>(st.st_size) > limit) throw too_large(st.st_size);
    std::string out;
    out.resize(static_cast<size_t>(st.st_size) + 1);
    size_t have = 0;
    for (;;) {
        if (have == out.size()) {
            if (have > limit) throw too_large(have);
            out.resize(std::min(limit == SIZE_MAX ? SIZE_MAX : limit + 1, have * 2 + 4096));
        }
        ssize_t n = ::read(fd, out.data() + have, out.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw sys_error("cannot read", p);
        if (n == 0) break;
        have += static_cast<size_t>(n);
    }
    if (have > limit) throw too_large(have);
    out.resize(have);
    return out;
}

// The path a chain of symbolic links ends at (the path itself when it is no link). The end
// need not exist: a save through a dangling link creates the file it names.
std::string resolve_links(const std::string& path) {
    std::filesystem::path p = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p.string();
        std::error_code ec;
        std::filesystem::path to = std::filesystem::read_symlink(p, ec);
        if (ec)
            throw std::runtime_error("cannot follow the link " + p.string() + ": " + ec.message());
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    throw std::runtime_error("cannot follow the link " + path + ": too many levels of links");
}

std::string folder_of(const std::string& path) {
    auto parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? "." : parent.string();
}

// A second name for the file at `from`: a hard link, or a durable copy where the folder's
// file system has no links.
void link_or_copy(const std::string& from, const std::string& to) {
    if (::link(from.c_str(), to.c_str()) == 0) return;
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EXDEV && errno != EMLINK &&
        errno != ENOSYS)
        throw sys_error("cannot keep", from);
    std::string temp = write_temp(to, read_file(from));
    if (::rename(temp.c_str(), to.c_str()) != 0) {
        auto err = sys_error("cannot keep", from);
        ::unlink(temp.c_str());
        throw err;
    }
}

// "<name>.tmp.<pid>.<n>": the pid, or 0 when the name is not one of our temporaries.
pid_t temp_owner(const std::string& name) {
    auto at = name.rfind(kTempMark);
    if (at == std::string::npos || at == 0) return 0;
    std::string rest = name.substr(at + std::strlen(kTempMark));
    auto dot = rest.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) return 0;
    for (size_t i = 0; i < rest.size(); ++i)
        if (i != dot && (rest[i] < '0' || rest[i] > '9')) return 0;
    if (dot > 9) return 0;
    return static_cast<pid_t>(std::stol(rest.substr(0, dot)));
}
}  // namespace

std::string DataFolder::file(const std::string& name) const {
    return path_ + "/" + name;
}

void DataFolder::sync_folder_if_durable() const {
    if (durable_) sync_folder(path_);
}

bool DataFolder::exists(const std::string& name) const {
    struct stat st {};
    return ::stat(file(name).c_str(), &st) == 0;
}

std::string DataFolder::read(const std::string& name, size_t limit) const {
    return read_file(file(name), limit);
}

void DataFolder::ensure_folder() const {
    std::error_code ec;
    std::filesystem::create_directories(path_, ec);
    if (ec) throw std::runtime_error("cannot create folder " + path_ + ": " + ec.message());
}

void DataFolder::write(const std::string& name, const std::string& content) const {
    ensure_folder();
    std::string target = resolve_links(file(name));
    std::string temp = write_temp(target, content, durable_);
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        auto err = sys_error("cannot replace", target);
        ::unlink(temp.c_str());
        throw err;
    }
    sync_folder_if_durable();
    if (durable_ && folder_of(target) != folder_of(file(name))) sync_folder(folder_of(target));
}

void DataFolder::replace(const std::string& name, const std::string& content,
                         const std::string& backup) const {
    ensure_folder();
    // Through a link, the file it points to is replaced beside itself: a rename works only
    // within one file system, and the link must stay a link.
    std::string target = resolve_links(file(name));
    std::string temp = write_temp(target, content, durable_);
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        // Linked under a temporary name first, so the backup is swapped in whole. A backup
        // that cannot be kept must not cost the player the new save itself.
        std::string keep = temp_name(file(backup));
        try {
            link_or_copy(target, keep);
            if (::rename(keep.c_str(), file(backup).c_str()) != 0)
                throw sys_error("cannot keep", file(backup));
        } catch (const std::exception& e) {
            log_warning("{}", e.what());
        }
        // rename() leaves both names when they already were the same file.
        ::unlink(keep.c_str());
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        auto err = sys_error("cannot replace", target);
        ::unlink(temp.c_str());
        throw err;
    }
    // One folder sync covers the backup's new name and the new file alike.
    sync_folder_if_durable();
    if (durable_ && folder_of(target) != folder_of(file(name))) sync_folder(folder_of(target));
}

void DataFolder::copy(const std::string& name, const std::string& backup) const {
    write(backup, read(name));
}

void DataFolder::keep_as(const std::string& name, const std::string& to) const {
    link_or_copy(resolve_links(file(name)), file(to));
    sync_folder(path_);
}

std::optional<FileStamp> DataFolder::stamp(const std::string& name) const {
    struct stat st {};
    if (::lstat(file(name).c_str(), &st) != 0) return std::nullopt;
    FileStamp s;
    if (S_ISLNK(st.st_mode)) {
        s.link = true;
        struct stat to {};
        if (::stat(file(name).c_str(), &to) == 0) st = to;
    }
    s.regular = S_ISREG(st.st_mode);
    s.device = static_cast<uint64_t>(st.st_dev);
    s.inode = static_cast<uint64_t>(st.st_ino);
    s.size = static_cast<uint64_t>(st.st_size);
    s.mtime_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

int DataFolder::remove_stale_temporaries() const {
    std::error_code ec;
    int removed = 0;
    for (auto& e : std::filesystem::directory_iterator(path_, ec)) {
        std::string name = e.path().filename().string();
        pid_t owner = temp_owner(name);
        if (owner <= 0 || owner == ::getpid()) continue;
        // Still running, or not ours to judge.
        if (::kill(owner, 0) == 0 || errno != ESRCH) continue;
        std::error_code file_ec;
        if (!e.is_regular_file(file_ec)) continue;
        if (::unlink(e.path().c_str()) == 0) ++removed;
    }
    return removed;
}

void DataFolder::rename(const std::string& name, const std::string& to) const {
    if (::rename(file(name).c_str(), file(to).c_str()) != 0)
        throw sys_error("cannot move", file(name));
    sync_folder(path_);
}

void DataFolder::remove(const std::string& name) const {
    if (::unlink(file(name).c_str()) != 0 && errno != ENOENT)
        throw sys_error("cannot delete", file(name));
}

std::string default_data_folder() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/fangzhi";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::string(h) + "/.local/share/fangzhi";
    return "./fangzhi-data";
}

}  // namespace fz::platform
