// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The executable's side of the window: the front-end lives in fangzhi_front.so, opened on
// first use, so a headless start never maps SDL and the libraries behind it.
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/front.h"
#include "app/front_entry.h"

// The executable's own ELF header, from the linker: what a module must match.
extern "C" const ElfW(Ehdr) __ehdr_start;

namespace fz::app {
namespace {

struct Front {
    RunWindowEntry run_window = nullptr;
    WriteScreenshotEntry write_screenshot = nullptr;
    ShowFolderBusyEntry show_folder_busy = nullptr;  // optional
    MeasureScreenEntry measure_screen = nullptr;
    std::string error;  // why the module is unusable; empty when both entries were found
};

namespace fs = std::filesystem;

// Where the module may be, found from the executable's own location and never through a
// search path: beside it in the build folder, or in the installed library folder, which
// lies FZ_MODULE_DIR_FROM_BIN away from the installed executable. Relative, so an install
// under any prefix, or moved as a whole, finds its own module.
std::vector<fs::path> module_candidates(const fs::path& exe_dir) {
    return {exe_dir / kFrontModule,
            (exe_dir / FZ_MODULE_DIR_FROM_BIN / kFrontModule).lexically_normal()};
}

// Why someone other than this user or root could have put this file or folder there, or
// swapped it: empty when no one could. A folder that others may write but whose sticky bit
// keeps them from renaming or removing what is not theirs (/tmp) is safe for an entry of
// ours: `entry` is the stat of the entry on the path below it.
std::string writable_by_others(const fs::path& path, const struct stat& st,
                               const struct stat* entry = nullptr) {
    if (st.st_uid != 0 && st.st_uid != geteuid()) return path.string() + " belongs to another user";
    bool group_writes = (st.st_mode & S_IWGRP) && st.st_gid != getegid();
    bool entry_ours = entry && (entry->st_uid == 0 || entry->st_uid == geteuid());
    if ((group_writes || (st.st_mode & S_IWOTH)) &&
        !(S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) && entry_ours))
        return path.string() + " can be written by other users";
    return "";
}

// The module's own folder and every folder above it, up to the root: none may be
// changed by anyone but this user or root, so the resolved path stays what was checked.
void check_folders(const fs::path& real) {
    struct stat below {};
    if (stat(real.c_str(), &below) != 0)
        throw std::runtime_error(real.string() + " cannot be examined");
    for (fs::path dir = real.parent_path();; dir = dir.parent_path()) {
        struct stat st {};
        if (stat(dir.c_str(), &st) != 0)
            throw std::runtime_error(dir.string() + " cannot be examined");
        if (auto why = writable_by_others(dir, st, &below); !why.empty())
            throw std::runtime_error(why);
        if (dir == dir.parent_path()) break;
        below = st;
    }
}

// A file the loader would map wrongly (cut short, of another machine, no shared object)
// makes dlopen fail at best and die of SIGBUS at worst.
struct DamagedModule : std::runtime_error {
    using std::runtime_error::runtime_error;
};

bool read_at(int fd, void* to, size_t size, uint64_t offset) {
    auto n = pread(fd, to, size, static_cast<off_t>(offset));
    return n >= 0 && static_cast<size_t>(n) == size;
}

// Inside a file of `size` bytes.
bool inside(uint64_t offset, uint64_t length, uint64_t size) {
    return offset <= size && length <= size - offset;
}

// An ELF shared object of this machine whose headers and segments all lie in the file.
bool sound_module(int fd, uint64_t size) {
    ElfW(Ehdr) h{};
    if (!read_at(fd, &h, sizeof h, 0)) return false;
    if (std::memcmp(h.e_ident, ELFMAG, SELFMAG) != 0) return false;
    const ElfW(Ehdr)& own = __ehdr_start;
    if (h.e_ident[EI_CLASS] != own.e_ident[EI_CLASS] ||
        h.e_ident[EI_DATA] != own.e_ident[EI_DATA] || h.e_machine != own.e_machine ||
        h.e_type != ET_DYN)
        return false;
    if (h.e_phentsize != sizeof(ElfW(Phdr)) || h.e_phnum == 0 ||
        !inside(h.e_phoff, uint64_t{h.e_phnum} * sizeof(ElfW(Phdr)), size))
        return false;
    if (h.e_shnum > 0 && !inside(h.e_shoff, uint64_t{h.e_shnum} * h.e_shentsize, size))
        return false;
    std::vector<ElfW(Phdr)> segments(h.e_phnum);
    if (!read_at(fd, segments.data(), segments.size() * sizeof(ElfW(Phdr)), h.e_phoff))
        return false;
    bool loads = false;
    for (const ElfW(Phdr) & p : segments) {
        if (!inside(p.p_offset, p.p_filesz, size)) return false;
        if (p.p_type == PT_LOAD) {
            loads = true;
            if (p.p_filesz > p.p_memsz) return false;
        }
    }
    return loads;
}

// The module found from the executable's location, its path resolved once and checked:
// the file opened is the one checked, and the one loaded (through its descriptor).
struct ModuleFile {
    std::string path;  // resolved
    int fd = -1;
    ~ModuleFile() {
        if (fd >= 0) ::close(fd);
    }
};

void open_module(ModuleFile& m) {
    std::error_code ec;
    auto exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) throw std::runtime_error("cannot find the executable's folder: " + ec.message());
    auto candidates = module_candidates(exe.parent_path());
    for (const auto& candidate : candidates) {
        fs::path real = fs::canonical(candidate, ec);
        if (ec) continue;
        check_folders(real);
        m.path = real.string();
        m.fd = ::open(real.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (m.fd < 0)
            throw std::runtime_error("cannot open " + m.path + ": " + std::strerror(errno));
        struct stat st {};
        if (fstat(m.fd, &st) != 0 || !S_ISREG(st.st_mode))
            throw std::runtime_error(m.path + " is no file");
        if (auto why = writable_by_others(real, st); !why.empty()) throw std::runtime_error(why);
        if (!sound_module(m.fd, static_cast<uint64_t>(st.st_size)))
            throw DamagedModule("窗口模块已损坏: " + m.path);
        return;
    }
    throw std::runtime_error("found neither at " + candidates[0].string() + " nor at " +
                             candidates[1].string());
}

Front open_front() {
    Front front;
    std::string prefix = std::string("the window module ") + kFrontModule + " cannot be loaded: ";
    ModuleFile m;
    try {
        open_module(m);
    } catch (const DamagedModule& e) {
        front.error = e.what();
        return front;
    } catch (const std::exception& e) {
        front.error = prefix + e.what();
        return front;
    }
    // Kept open for the rest of the process: SDL's own exit handlers live in there. Loaded
    // by its descriptor, so a name swapped after the checks cannot change what is loaded.
    std::string by_fd = "/proc/self/fd/" + std::to_string(m.fd);
    void* handle = dlopen(by_fd.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        front.error = prefix + m.path + ": " + (why ? why : "dlopen failed");
        return front;
    }
    const std::string& path = m.path;
    front.run_window = reinterpret_cast<RunWindowEntry>(dlsym(handle, "fz_run_window"));
    front.write_screenshot =
        reinterpret_cast<WriteScreenshotEntry>(dlsym(handle, "fz_write_screenshot"));
    front.show_folder_busy =
        reinterpret_cast<ShowFolderBusyEntry>(dlsym(handle, "fz_show_folder_busy"));
    front.measure_screen = reinterpret_cast<MeasureScreenEntry>(dlsym(handle, "fz_measure_screen"));
    if (!front.run_window || !front.write_screenshot || !front.measure_screen)
        front.error = prefix + path + " lacks its entry points";
    return front;
}

const Front& the_module() {
    static const Front loaded = open_front();
    return loaded;
}

}  // namespace

}  // namespace fz::app

namespace fz::front {

// Hidden: the executable exports its symbols to the module, and the module's own calls to
// these names must reach the real front-end, not come back here.
[[gnu::visibility("hidden")]] int run_window(const app::Settings& settings) {
    const app::Front& f = app::the_module();
    if (!f.error.empty()) {
        std::cerr << "fangzhi: " << f.error << "; run " << settings.command << " --headless\n";
        return 1;
    }
    return f.run_window(&settings);
}

[[gnu::visibility("hidden")]] void write_screenshot(platform::Host& host, const std::string& path,
                                                    const app::Settings& settings) {
    const app::Front& f = app::the_module();
    if (!f.error.empty()) throw std::runtime_error(f.error);
    std::string error;
    if (!f.write_screenshot(&host, &path, &settings, &error)) throw std::runtime_error(error);
}

[[gnu::visibility("hidden")]] void measure_screen(platform::Host& host, int w, int h,
                                                  const app::Settings& settings,
                                                  std::vector<DrawnPart>& out) {
    const app::Front& f = app::the_module();
    if (!f.error.empty()) throw std::runtime_error(f.error);
    std::string error;
    if (!f.measure_screen(&host, w, h, &settings, &out, &error)) throw std::runtime_error(error);
}

[[gnu::visibility("hidden")]] void show_folder_busy(const std::string& folder) {
    const app::Front& f = app::the_module();
    if (f.show_folder_busy) f.show_folder_busy(&folder);
}

}  // namespace fz::front
