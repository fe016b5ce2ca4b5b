// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Waiting for the display between frames. SDL's own wait pumps the display's events two or
// three times a wake-up, and every pump asks the X connection for more four times (each a
// system call that finds nothing, most of the time). On X this waits on the connection
// itself and pumps once, when something came or a pump is due anyway.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace fz::front {

class DisplayWait {
  public:
    // Finds the window's X connection; without one (another video driver) every wait is
    // SDL's own.
    explicit DisplayWait(SDL_Window* window);

    // Waits up to `ms` milliseconds (0: not at all) for the display to send something, and
    // pumps SDL's events when it did, or when the last pump is long enough ago that SDL's
    // own upkeep (signals, the screen saver) is due. The events pumped wait in SDL's queue,
    // but for the one SDL's own wait takes off it: then `first` holds it, and it gives true.
    bool wait(int ms, SDL_Event& first);

    // Pumps after every wait, whatever the display sent: input SDL reads itself (gamepads)
    // arrives only by a pump.
    void pump_every_wake(bool on) { every_wake_ = on; }

    // Asks the display to tell when the window is wholly covered by others and when it
    // shows again (X's visibility, which SDL hands on only as a window-manager event).
    // False without an X connection. Under a compositing window manager X never reports a
    // window covered: it is then drawn as if it showed.
    bool watch_cover(SDL_Window* window);
    // What an event says of the window's cover: 1 wholly covered, 0 some of it shows,
    // -1 nothing.
    static int cover(const SDL_Event& e);

    // SDL's upkeep runs at least this often, whatever the display sends.
    static constexpr Uint64 kPumpAtLeastMs = 250;

  private:
    void* display_ = nullptr;  // the X connection, when there is one
    int fd_ = -1;
    Uint64 pumped_at_ = 0;
    bool every_wake_ = false;
};

}  // namespace fz::front
