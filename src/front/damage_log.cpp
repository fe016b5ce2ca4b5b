// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The presented-frame log: opened on first use, one fprintf a frame, flushed by the C library.
#include "front/damage_log.h"

#include <cstdio>
#include <cstdlib>

namespace fz::front {

void log_presented(const SDL_Rect* rects, int count) {
    static FILE* out = [] {
        const char* path = std::getenv("FZ_DAMAGE_LOG");
        return path && *path ? std::fopen(path, "w") : nullptr;
    }();
    if (!out) return;
    static const Uint64 start = SDL_GetTicks64();
    std::fprintf(out, "%llu %d", static_cast<unsigned long long>(SDL_GetTicks64() - start), count);
    for (int i = 0; i < count; ++i)
        std::fprintf(out, " %d %d %d %d", rects[i].x, rects[i].y, rects[i].w, rects[i].h);
    std::fputc('\n', out);
}

}  // namespace fz::front
