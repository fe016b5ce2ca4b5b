// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The vertical text gradient.
#include "widgets/text_gradient.h"

#include <algorithm>

namespace fz {

namespace {
// The cast drops the fraction: from 0 to 255 at s = 0.5 gives 127.5, stored as 127.
uint8_t channel(uint8_t a, uint8_t b, float s) {
    float fa = a, fb = b;
    float v = fa + (fb - fa) * s;
    return static_cast<uint8_t>(std::clamp(static_cast<int>(v), 0, 255));
}
}  // namespace

Color32 UICustomTextGradient::Lerp(Color32 a, Color32 b, float s) {
    s = std::clamp(s, 0.0f, 1.0f);
    return {channel(a.r, b.r, s), channel(a.g, b.g, s), channel(a.b, b.b, s), channel(a.a, b.a, s)};
}

// The two early returns also keep a zero divisor out of the divisions below: center at 0, 1 -
// center at 1. Elsewhere the height is split in two: with center 0.25 and time 0.5 the colour lies
// (0.5 - 0.25) / 0.75, a third of the way from mid to topColor.
Color32 UICustomTextGradient::CenterColor(Color32 bc, Color32 tc, float time) const {
    if (center == 0) return bc;
    if (center == 1) return tc;
    Color32 mid = Lerp(bottomColor, topColor, 0.5f);
    if (time < center) return Lerp(bottomColor, mid, time / center);
    return Lerp(mid, topColor, (time - center) / (1 - center));
}

void UICustomTextGradient::ModifyMesh(std::vector<ui::Vertex>& vh) const {
    if (!enabled || removed || !node() || !node()->active_in_hierarchy()) return;
    if (vh.empty()) return;
    std::vector<ui::Vertex> list(vh.begin(), vh.end());
    float top = list[0].y, bottom = list[0].y;
    for (size_t i = 1; i < list.size(); ++i) {
        float y = list[i].y;
        // Both extremes start at the first vertex, so a new top cannot also be a new bottom and
        // one test settles each vertex.
        if (y > top)
            top = y;
        else if (y < bottom)
            bottom = y;
    }
    float h = top - bottom;
    for (size_t i = 0; i < list.size(); ++i) {
        // With no height (one line of vertices) 0/0 would paint garbage; take the bottom.
        float t = h > 0 ? (list[i].y - bottom) / h : 0.0f;
        Color32 c = CenterColor(bottomColor, topColor, t);
        list[i].r = c.r;
        list[i].g = c.g;
        list[i].b = c.b;
        list[i].a = c.a;
        vh[i] = list[i];
    }
}

}  // namespace fz
