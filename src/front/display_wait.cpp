// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Waiting on the X connection between frames.
#include "front/display_wait.h"

#include <SDL_syswm.h>
#include <poll.h>

#include <algorithm>

namespace fz::front {

DisplayWait::DisplayWait(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 &&
        info.info.x11.display) {
        display_ = info.info.x11.display;
        fd_ = ConnectionNumber(info.info.x11.display);
    }
#else
    (void)window;
#endif
}

bool DisplayWait::watch_cover(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!display_ || !window || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return false;
    auto* dpy = static_cast<Display*>(display_);
    XWindowAttributes have;
    if (!XGetWindowAttributes(dpy, info.info.x11.window, &have)) return false;
    // Added to what SDL asked for: SDL passes the events it does not read itself on as
    // window-manager events once those are enabled.
    XSelectInput(dpy, info.info.x11.window, have.your_event_mask | VisibilityChangeMask);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return true;
#else
    (void)window;
    return false;
#endif
}

int DisplayWait::cover(const SDL_Event& e) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (e.type != SDL_SYSWMEVENT || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11)
        return -1;
    const XEvent& x = e.syswm.msg->msg.x11.event;
    if (x.type != VisibilityNotify) return -1;
    return x.xvisibility.state == VisibilityFullyObscured ? 1 : 0;
#else
    (void)e;
    return -1;
#endif
}

bool DisplayWait::wait(int ms, SDL_Event& first) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (display_ && fd_ >= 0) {
        auto* dpy = static_cast<Display*>(display_);
        // Our requests go out before we sleep. Events that came in with a reply (SDL's
        // present of a whole frame waits for one) were read and queued then: they need no
        // waiting, and the count of them asks the connection nothing.
        XFlush(dpy);
        bool pump = XEventsQueued(dpy, QueuedAlready) > 0;
        // Nor do events SDL queued itself (a window event of our own call, a sound device).
        const bool queued =
            SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
        if (!pump && !queued) {
            // With no time to wait (time away is being played) it only looks: input still
            // comes in at once.
            pollfd p{fd_, POLLIN, 0};
            pump = poll(&p, 1, std::max(ms, 0)) != 0;  // data, or an error the pump reports
        }
        const Uint64 now = SDL_GetTicks64();
        if (pump || every_wake_ || now - pumped_at_ >= kPumpAtLeastMs) {
            SDL_PumpEvents();
            pumped_at_ = now;
        }
        return false;
    }
#endif
    // No connection of our own to wait on: SDL waits.
    return ms > 0 ? SDL_WaitEventTimeout(&first, ms) != 0 : SDL_PollEvent(&first) != 0;
}

}  // namespace fz::front
