// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the window presented, frame by frame, for the window-load floor (bench/tools/
// present_floor.cpp replays it with nothing drawn). Off unless FZ_DAMAGE_LOG names a file.
#pragma once

#include <SDL.h>

namespace fz::front {

// One line a presented frame: milliseconds since the first, the count, then x y w h each.
void log_presented(const SDL_Rect* rects, int count);

}  // namespace fz::front
