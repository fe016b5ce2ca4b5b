// Shape painting from rectangle fills and cached coverage masks.
#include "app/shapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace fz::app {

namespace {
constexpr size_t kMaxMasks = 1024;  // sizes seen in a session are few; this only guards growth

int snap(float v) {
    return static_cast<int>(std::lround(v));
}
}  // namespace

float coverage(float d, float r) {
    return std::clamp(r - d + 0.5f, 0.0f, 1.0f);
}

ShapePainter::~ShapePainter() {
    clear();
}

void ShapePainter::clear() {
    for (auto& [k, t] : masks_) SDL_DestroyTexture(t);
    masks_.clear();
}

SDL_Texture* ShapePainter::mask(Mask kind, int a, int b, int corner, SDL_Color c) {
    Uint32 rgba = (Uint32{c.r} << 24) | (Uint32{c.g} << 16) | (Uint32{c.b} << 8) | c.a;
    MaskKey key{kind, a, b, corner, rgba};
    if (auto it = masks_.find(key); it != masks_.end()) return it->second;
    if (masks_.size() >= kMaxMasks) clear();
    // corner: a quarter disc of radius a for corner 0 top-left, 1 top-right, 2 bottom-right,
    // 3 bottom-left; ring: the same quarter with a hole of radius a - b; disc: an ellipse
    // filling an a x b mask. Each corner has its own mask: flipping at draw time makes the
    // software renderer copy the texture on every call.
    int w = a, h = kind == Mask::disc ? b : a;
    std::vector<Uint32> px(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float cov = 0;
            if (kind == Mask::disc) {
                float rx = static_cast<float>(w) / 2, ry = static_cast<float>(h) / 2;
                float dx = (static_cast<float>(x) + 0.5f - rx) / rx,
                      dy = (static_cast<float>(y) + 0.5f - ry) / ry;
                float dn = std::sqrt(dx * dx + dy * dy);
                cov = std::clamp((1 - dn) * std::min(rx, ry) + 0.5f, 0.0f, 1.0f);
            } else {
                // Distance from the arc's centre, which lies at the corner of the mask that
                // points into the shape.
                int mx = corner == 1 || corner == 2 ? w - 1 - x : x;
                int my = corner >= 2 ? h - 1 - y : y;
                float dx = static_cast<float>(a - mx) - 0.5f,
                      dy = static_cast<float>(a - my) - 0.5f;
                float d = std::sqrt(dx * dx + dy * dy);
                cov = coverage(d, static_cast<float>(a));
                if (kind == Mask::ring)
                    cov = std::min(cov, 1 - coverage(d, static_cast<float>(a - b)));
            }
            auto alpha = static_cast<Uint32>(cov * static_cast<float>(c.a) + 0.5f);
            px[static_cast<size_t>(y * w + x)] =
                (alpha << 24) | (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b;
        }
    SDL_Texture* t =
        SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    masks_.emplace(key, t);
    return t;
}

void ShapePainter::fill(int x, int y, int w, int h, SDL_Color c) {
    if (w <= 0 || h <= 0 || c.a == 0) return;
    SDL_Rect rc{x, y, w, h};
    SDL_SetRenderDrawBlendMode(r_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(r_, &rc);
}

void ShapePainter::copy(SDL_Texture* t, const SDL_Rect& at, Uint8 fade) {
    if (!t) return;
    SDL_SetTextureAlphaMod(t, fade);
    SDL_RenderCopy(r_, t, nullptr, &at);
}

void ShapePainter::corners(Mask kind, int b, int x0, int y0, int x1, int y1, int r, SDL_Color c,
                           Uint8 fade) {
    const SDL_Rect at[4] = {
        {x0, y0, r, r}, {x1 - r, y0, r, r}, {x1 - r, y1 - r, r, r}, {x0, y1 - r, r, r}};
    for (int k = 0; k < 4; ++k) copy(mask(kind, r, b, k, c), at[k], fade);
}

static SDL_Color faded(SDL_Color c, Uint8 fade) {
    return SDL_Color{c.r, c.g, c.b, static_cast<Uint8>((c.a * fade + 127) / 255)};
}

void ShapePainter::rect(PxRect b, SDL_Color c, Uint8 fade) {
    int x0 = snap(b.x0), y0 = snap(b.y0);
    fill(x0, y0, snap(b.x1) - x0, snap(b.y1) - y0, faded(c, fade));
}

void ShapePainter::rounded(PxRect b, float radius, SDL_Color c, Uint8 fade) {
    if (c.a == 0 || fade == 0) return;
    int x0 = snap(b.x0), y0 = snap(b.y0), x1 = snap(b.x1), y1 = snap(b.y1);
    int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return;
    SDL_Color f = faded(c, fade);
    int r = std::min({snap(radius), w / 2, h / 2});
    // Corners of two or three pixels hardly show; plain fills save seven calls.
    if (r < 3) {
        fill(x0, y0, w, h, f);
        return;
    }
    // Pieces that never overlap, so a translucent shape blends once everywhere.
    fill(x0 + r, y0, w - 2 * r, h, f);
    fill(x0, y0 + r, r, h - 2 * r, f);
    fill(x1 - r, y0 + r, r, h - 2 * r, f);
    corners(Mask::corner, 0, x0, y0, x1, y1, r, c, fade);
}

void ShapePainter::circle(PxRect b, SDL_Color c, Uint8 fade) {
    if (c.a == 0 || fade == 0) return;
    int x0 = snap(b.x0), y0 = snap(b.y0), w = snap(b.x1) - x0, h = snap(b.y1) - y0;
    if (w <= 0 || h <= 0) return;
    copy(mask(Mask::disc, w, h, 0, c), SDL_Rect{x0, y0, w, h}, fade);
}

void ShapePainter::frame(PxRect b, float corner, float width, SDL_Color c, Uint8 fade) {
    if (c.a == 0 || fade == 0) return;
    int x0 = snap(b.x0), y0 = snap(b.y0), x1 = snap(b.x1), y1 = snap(b.y1);
    int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return;
    SDL_Color f = faded(c, fade);
    int t = std::clamp(snap(width), 1, std::min(w, h) / 2);
    int r = std::clamp(snap(corner), t, std::max(t, std::min(w, h) / 2));
    fill(x0 + r, y0, w - 2 * r, t, f);
    fill(x0 + r, y1 - t, w - 2 * r, t, f);
    fill(x0, y0 + r, t, h - 2 * r, f);
    fill(x1 - t, y0 + r, t, h - 2 * r, f);
    corners(Mask::ring, t, x0, y0, x1, y1, r, c, fade);
}

}  // namespace fz::app
