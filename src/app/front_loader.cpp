// The executable's side of the window: the front-end lives in fangzhi_front.so, opened on
// first use, so a headless start never maps SDL and the libraries behind it.
#include <dlfcn.h>

#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "app/front.h"
#include "app/front_entry.h"

namespace fz::app {
namespace {

struct Front {
    RunWindowEntry run_window = nullptr;
    WriteScreenshotEntry write_screenshot = nullptr;
    ShowFolderBusyEntry show_folder_busy = nullptr;  // optional
    std::string error;  // why the module is unusable; empty when both entries were found
};

// The module next to the executable itself, never one found through a search path.
std::string module_path() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) throw std::runtime_error("cannot find the executable's folder: " + ec.message());
    return (exe.parent_path() / kFrontModule).string();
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
    if (!front.run_window || !front.write_screenshot)
        front.error = prefix + path + " lacks its entry points";
    return front;
}

const Front& front() {
    static const Front loaded = open_front();
    return loaded;
}

}  // namespace

// Hidden: the executable exports its symbols to the module, and the module's own calls to
// these names must reach the real front-end, not come back here.
[[gnu::visibility("hidden")]] int run_window(const Settings& settings) {
    const Front& f = front();
    if (!f.error.empty()) {
        std::cerr << "fangzhi: " << f.error << "; run fangzhi --headless\n";
        return 1;
    }
    return f.run_window(&settings);
}

[[gnu::visibility("hidden")]] void write_screenshot(platform::Host& host, const std::string& path,
                                                    const Settings& settings) {
    const Front& f = front();
    if (!f.error.empty()) throw std::runtime_error(f.error);
    std::string error;
    if (!f.write_screenshot(&host, &path, &settings, &error)) throw std::runtime_error(error);
}

[[gnu::visibility("hidden")]] void show_folder_busy(const std::string& folder) {
    const Front& f = front();
    if (f.show_folder_busy) f.show_folder_busy(&folder);
}

}  // namespace fz::app
