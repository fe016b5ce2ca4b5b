// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's floor: replays a log of what the game presented (FZ_DAMAGE_LOG) in a window
// of the same size, presenting the same rectangles at the same moments with nothing drawn,
// and waking for the display's events as the game does. It presents as the game's window
// does, with its presenter (front/surface_present.h: ordinary frames through a ring of
// shared memory with no wait for the server, large ones by SDL). What it costs is what no
// drawing or game code can save; scripts/window_load.sh measures it beside the game.
//   present_floor LOG SECONDS [WIDTH HEIGHT]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "front/surface_present.h"

namespace {
struct Frame {
    Uint64 at_ms = 0;
    std::vector<SDL_Rect> rects;
};

std::vector<Frame> read_log(const char* path) {
    std::vector<Frame> frames;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        Frame f;
        int n = 0;
        if (!(words >> f.at_ms >> n) || n < 0) continue;
        for (int i = 0; i < n; ++i) {
            SDL_Rect r{};
            if (!(words >> r.x >> r.y >> r.w >> r.h)) break;
            f.rects.push_back(r);
        }
        if (!f.rects.empty()) frames.push_back(std::move(f));
    }
    // Times from the first frame replayed (the log may be cut out of a longer one).
    if (!frames.empty()) {
        const Uint64 first = frames.front().at_ms;
        for (Frame& f : frames) f.at_ms -= first;
    }
    return frames;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: present_floor LOG SECONDS [WIDTH HEIGHT]\n");
        return 2;
    }
    std::vector<Frame> frames = read_log(argv[1]);
    const Uint64 run_ms = static_cast<Uint64>(std::atof(argv[2]) * 1000);
    const int w = argc == 5 ? std::atoi(argv[3]) : 540, h = argc == 5 ? std::atoi(argv[4]) : 960;
    if (frames.empty() || run_ms == 0) {
        std::fprintf(stderr, "present_floor: nothing to replay in %s\n", argv[1]);
        return 1;
    }
    // The same presentation path as the game's window: its presenter, no GL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "present_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* win = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                       h, SDL_WINDOW_SHOWN);
    SDL_Surface* surface = win ? SDL_GetWindowSurface(win) : nullptr;
    if (!surface) {
        std::fprintf(stderr, "present_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_UpdateWindowSurface(win);
    // Dropped before the window: its ring belongs to the window's display.
    auto owned = std::make_unique<fz::front::SurfacePresent>(win);
    fz::front::SurfacePresent& present = *owned;
    std::string why;
    if (!present.bind(surface, why)) std::printf("frames go by SDL's present (%s)\n", why.c_str());
    std::printf("ready\n");
    std::fflush(stdout);
    // The log loops when the run is longer than it: the frames keep their spacing.
    const Uint64 span = frames.back().at_ms + 1, start = SDL_GetTicks64();
    size_t i = 0;
    Uint64 lap = 0;
    bool running = true;
    while (running && SDL_GetTicks64() - start < run_ms) {
        const Uint64 due = start + lap * span + frames[i].at_ms, now = SDL_GetTicks64();
        SDL_Event e;
        if (due > now ? SDL_WaitEventTimeout(&e, static_cast<int>(due - now)) : SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) running = false;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) running = false;
        if (SDL_GetTicks64() < due) continue;
        const Frame& f = frames[i];
        if (present.present(f.rects.data(), static_cast<int>(f.rects.size())) != 0) {
            // A new surface, as the game's window takes one.
            surface = SDL_GetWindowSurface(win);
            if (surface) present.bind(surface, why);
        }
        if (++i == frames.size()) {
            i = 0;
            ++lap;
        }
    }
    owned.reset();
    SDL_DestroyWindow(win);
    SDL_Quit();
    return 0;
}
