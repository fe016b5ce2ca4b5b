// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The size the window really has on the screen. SDL keeps its own idea of it, which a full
// screen asked of a display without a window manager leaves at the screen's size while the
// window itself never changes.
#pragma once

#include <SDL.h>

namespace fz::front {

// The window's size in pixels as the display server has it; false where that cannot be
// asked (a display other than X11), and w, h untouched.
bool real_window_size(SDL_Window* window, int& w, int& h);

}  // namespace fz::front
