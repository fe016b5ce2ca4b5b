// The executable's side of the window: the front-end lives in fangzhi_front.so, opened on
// first use, so a headless start never maps SDL and the libraries behind it.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/front.h"
#include "app/front_entry.h"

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
// swapped it: empty when no one could.
std::string writable_by_others(const fs::path& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return path.string() + " cannot be examined";
    if (st.st_uid != 0 && st.st_uid != geteuid()) return path.string() + " belongs to another user";
    bool group_writes = (st.st_mode & S_IWGRP) && st.st_gid != getegid();
    if (group_writes || (st.st_mode & S_IWOTH))
        return path.string() + " can be written by other users";
    return "";
}

bool strictly_contains(const fs::path& outer, const fs::path& inner) {
    auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return o == outer.end() && i != inner.end();
}

// Code is loaded only from where no other user can write: the module and each folder from
// its own up to the one it shares with the executable (a moved executable's "../lib" may
// lie in a folder anyone can create entries in, such as /tmp).
void check_owned(const fs::path& module, const fs::path& exe_dir) {
    fs::path real = fs::canonical(module);
    if (auto why = writable_by_others(real); !why.empty()) throw std::runtime_error(why);
    for (fs::path dir = real.parent_path(); !strictly_contains(dir, exe_dir);
         dir = dir.parent_path()) {
        if (auto why = writable_by_others(dir); !why.empty()) throw std::runtime_error(why);
        if (dir == dir.parent_path()) break;
    }
}

std::string module_path() {
    std::error_code ec;
    auto exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) throw std::runtime_error("cannot find the executable's folder: " + ec.message());
    auto candidates = module_candidates(exe.parent_path());
    for (const auto& path : candidates) {
        if (!fs::exists(path, ec)) continue;
        check_owned(path, exe.parent_path());
        return path.string();
    }
    throw std::runtime_error("found neither at " + candidates[0].string() + " nor at " +
                             candidates[1].string());
}

Front open_front() {
    Front front;
    std::string prefix = std::string("the window module ") + kFrontModule + " cannot be loaded: ";
    std::string path;
    try {
        path = module_path();
    } catch (const std::exception& e) {
        front.error = prefix + e.what();
        return front;
    }
    // Kept open for the rest of the process: SDL's own exit handlers live in there.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        front.error = prefix + (why ? why : path);
        return front;
    }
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
        std::cerr << "fangzhi: " << f.error << "; run fangzhi --headless\n";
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
