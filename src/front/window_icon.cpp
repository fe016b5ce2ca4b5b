// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The icon the window carries, decoded from the PNG rendered at build time.
#include "front/window_icon.h"

#include <SDL_image.h>

#include "front/window_icon_png.h"
#include "platform/log.h"

namespace fz::front {

SurfacePtr window_icon() {
    SDL_RWops* in = SDL_RWFromConstMem(kWindowIconPng, static_cast<int>(sizeof kWindowIconPng));
    return SurfacePtr(in ? IMG_LoadTyped_RW(in, 1, "PNG") : nullptr, SDL_FreeSurface);
}

void set_window_icon(SDL_Window* window) {
    SurfacePtr icon = window_icon();
    if (!icon) {
        platform::log_warning("the window icon cannot be decoded: {}", SDL_GetError());
        return;
    }
    // SDL copies the pixels, so the surface can go at once.
    SDL_SetWindowIcon(window, icon.get());
}

}  // namespace fz::front
