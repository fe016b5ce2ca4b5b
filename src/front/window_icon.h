// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's icon: the same picture as the installed one, compiled in, so that a moved or
// partial install and the build folder show it too.
#pragma once

#include <SDL.h>

#include <memory>

namespace fz::front {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The icon decoded into a surface of its own; empty when it cannot be decoded.
SurfacePtr window_icon();

// A window without its icon is still a window: a failure is logged, nothing more.
void set_window_icon(SDL_Window* window);

}  // namespace fz::front
