// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window module's entry points: the front-end's own functions, with no exception
// crossing back over the dlsym'd boundary.
#include "app/front_entry.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "app/front.h"

namespace {

bool set_in_env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

bool absolute_in_env(const char* name) {
    const char* v = std::getenv(name);
    return v && v[0] == '/';
}

// The libraries behind SDL print their own complaints on standard error, before SDL fails
// over to the next driver or says in one line what went wrong: the first lines a player
// would read. Wayland's client library complains whenever it has no socket to try, so SDL
// is given its drivers without Wayland when no Wayland display can be reached, and X11
// first when there is an X display and no Wayland one. A driver the player names in
// SDL_VIDEODRIVER is left as it is.
void choose_video_drivers() {
    if (set_in_env("SDL_VIDEODRIVER")) return;
    // Wayland's socket is WAYLAND_DISPLAY when that is a path, else in XDG_RUNTIME_DIR.
    bool wayland_reachable =
        absolute_in_env("WAYLAND_DISPLAY") || absolute_in_env("XDG_RUNTIME_DIR");
    bool x11_first = set_in_env("DISPLAY") && !set_in_env("WAYLAND_DISPLAY");
    std::string drivers = x11_first ? "x11" : "";
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        std::string name = SDL_GetVideoDriver(i);
        if ((x11_first && name == "x11") || (!wayland_reachable && name == "wayland")) continue;
        drivers += (drivers.empty() ? "" : ",") + name;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

// ALSA prints a page of lines on standard error when there is no sound card; SDL's own one
// line ("no sound: ...") goes to the log. Its handler is set in the library SDL opens next.
void quiet_alsa(const char*, int, const char*, int, const char*, ...) {}
void keep_alsa_quiet() {
    static void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);  // kept open
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    auto set_handler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set_handler) set_handler(quiet_alsa);
}

}  // namespace

extern "C" int fz_run_window(const fz::app::Settings* settings) {
    choose_video_drivers();
    keep_alsa_quiet();
    try {
        return fz::front::run_window(*settings);
    } catch (const std::exception& e) {
        std::cerr << "fangzhi: window: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "fangzhi: window: unknown failure\n";
    }
    return 1;
}

extern "C" bool fz_write_screenshot(fz::platform::Host* host, const std::string* path,
                                    const fz::app::Settings* settings, std::string* error) {
    try {
        fz::front::write_screenshot(*host, *path, *settings);
        return true;
    } catch (const std::exception& e) {
        *error = e.what();
    } catch (...) {
        *error = "unknown failure";
    }
    return false;
}

extern "C" bool fz_measure_screen(fz::platform::Host* host, int w, int h,
                                  const fz::app::Settings* settings,
                                  std::vector<fz::front::DrawnPart>* out, std::string* error) {
    try {
        fz::front::measure_screen(*host, w, h, *settings, *out);
        return true;
    } catch (const std::exception& e) {
        *error = e.what();
    } catch (...) {
        *error = "unknown failure";
    }
    return false;
}

extern "C" void fz_show_folder_busy(const std::string* folder) {
    choose_video_drivers();
    try {
        fz::front::show_folder_busy(*folder);
    } catch (...) {
        // The refusal has been said on standard error already.
    }
}
