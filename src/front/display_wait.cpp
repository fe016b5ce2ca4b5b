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

bool DisplayWait::wait(int ms, SDL_Event& first) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (display_ && fd_ >= 0) {
        auto* dpy = static_cast<Display*>(display_);
        // Our requests go out before we sleep. Events that came in with a reply (the
        // present waits for one) were read and queued then: they need no waiting, and the
        // count of them asks the connection nothing.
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
