// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Mapping between the design space (1080 x 1920, origin at the centre, y up) and the pixels
// of a window or picture, keeping the aspect and centring it (letterbox).
#pragma once

#include <algorithm>
#include <cmath>

#include "layout/layout.h"

namespace fz::front {

// The nearest whole pixel, halves away from zero: static_cast<int>(std::lround(v)) without
// a call into the maths library. In double the half is added exactly, so the truncation
// rounds right; far outside any picture it falls back to lround itself.
inline int round_px(float v) {
    const double d = static_cast<double>(v);
    if (!(std::abs(d) < 2147483647.0)) return static_cast<int>(std::lround(v));
    return static_cast<int>(d < 0 ? d - 0.5 : d + 0.5);
}

struct Viewport {
    float scale = 1;       // pixels per design unit
    float ox = 0, oy = 0;  // pixel position of the design space's top-left corner
    int out_w = 0, out_h = 0;

    static Viewport fit(int w, int h) {
        Viewport v;
        v.out_w = w;
        v.out_h = h;
        v.scale = std::min(static_cast<float>(w) / layout::kDesignW,
                           static_cast<float>(h) / layout::kDesignH);
        v.ox = (static_cast<float>(w) - layout::kDesignW * v.scale) / 2;
        v.oy = (static_cast<float>(h) - layout::kDesignH * v.scale) / 2;
        return v;
    }
    float px(float x) const { return ox + (x + layout::kDesignW / 2) * scale; }
    float py(float y) const { return oy + (layout::kDesignH / 2 - y) * scale; }
    float design_x(float px_x) const { return (px_x - ox) / scale - layout::kDesignW / 2; }
    float design_y(float px_y) const { return layout::kDesignH / 2 - (px_y - oy) / scale; }
};

}  // namespace fz::front
