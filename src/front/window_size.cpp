// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Asking the X server for the window's own size.
#include "front/window_size.h"

#include <SDL_syswm.h>

namespace fz::front {

// Reads the window's attributes through Xlib when SDL runs on X11; every other case returns false
// before w or h is written.
bool real_window_size(SDL_Window* window, int& w, int& h) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo fails unless the caller has filled in the version first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    XWindowAttributes a;
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) return false;
    w = a.width;
    h = a.height;
    return true;
#else
    (void)window;
    (void)w;
    (void)h;
    return false;
#endif
}

}  // namespace fz::front
