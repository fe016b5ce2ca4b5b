// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into the window build by the start-up benchmark: the first picture presented
// ends the process at once, so spawn-to-exit is the time to the first frame.
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using present_fn = void (*)(SDL_Renderer*);
    auto real = reinterpret_cast<present_fn>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    if (real) real(renderer);
    _exit(0);
}

// The window draws on its own surface and presents changed rectangles.
extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int n) {
    using update_fn = int (*)(SDL_Window*, const SDL_Rect*, int);
    auto real = reinterpret_cast<update_fn>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects"));
    if (real) real(window, rects, n);
    _exit(0);
}

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
    using update_fn = int (*)(SDL_Window*);
    auto real = reinterpret_cast<update_fn>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface"));
    if (real) real(window);
    _exit(0);
}
