// Durable file writes on POSIX: open, write, fsync, close, rename, fsync the folder.
#include "platform/storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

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
}  // namespace

std::string DataFolder::file(const std::string& name) const { return path_ + "/" + name; }

bool DataFolder::exists(const std::string& name) const {
    struct stat st{};
    return ::stat(file(name).c_str(), &st) == 0;
}

std::string DataFolder::read(const std::string& name) const {
    std::string p = file(name);
    std::ifstream in(p, std::ios::binary);
    if (!in) throw sys_error("cannot open", p);
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) throw sys_error("cannot read", p);
    return ss.str();
}

void DataFolder::ensure_folder() const {
    std::error_code ec;
    std::filesystem::create_directories(path_, ec);
    if (ec) throw std::runtime_error("cannot create folder " + path_ + ": " + ec.message());
}

void DataFolder::write(const std::string& name, const std::string& content) const {
    ensure_folder();
    std::string target = file(name);
    std::string temp = target + ".tmp." + std::to_string(::getpid()) + "." +
                       std::to_string(g_temp_counter++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) throw sys_error("cannot create", temp);
    try {
        write_all(fd, content, temp);
        if (::fsync(fd) != 0) throw sys_error("cannot sync", temp);
    } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    if (::close(fd) != 0) {
        ::unlink(temp.c_str());
        throw sys_error("cannot close", temp);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        auto err = sys_error("cannot replace", target);
        ::unlink(temp.c_str());
        throw err;
    }
    sync_folder(path_);
}

void DataFolder::copy(const std::string& name, const std::string& backup) const {
    write(backup, read(name));
}

void DataFolder::rename(const std::string& name, const std::string& to) const {
    if (::rename(file(name).c_str(), file(to).c_str()) != 0) throw sys_error("cannot move", file(name));
    sync_folder(path_);
}

void DataFolder::remove(const std::string& name) const {
    if (::unlink(file(name).c_str()) != 0 && errno != ENOENT) throw sys_error("cannot delete", file(name));
}

std::string default_data_folder() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/fangzhi";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/fangzhi";
    return "./fangzhi-data";
}

}  // namespace fz::platform
