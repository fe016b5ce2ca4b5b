// Shape painting from rectangle fills and cached coverage masks.
#include "app/shapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace fz::app {

namespace {
constexpr size_t kMaxMasks = 256;  // sizes seen in a session are few; this only guards growth

int snap(float v) { return static_cast<int>(std::lround(v)); }
}  // namespace

float coverage(float d, float r) { return std::clamp(r - d + 0.5f, 0.0f, 1.0f); }

ShapePainter::~ShapePainter() { clear(); }

void ShapePainter::clear() {
    for (auto& [k, t] : masks_) SDL_DestroyTexture(t);
    masks_.clear();
}

SDL_Texture* ShapePainter::mask(Mask kind, int a, int b) {
    auto key = std::make_tuple(kind, a, b);
    if (auto it = masks_.find(key); it != masks_.end()) return it->second;
    if (masks_.size() >= kMaxMasks) clear();
    // corner: a quarter disc of radius a, its centre at the mask's bottom-right corner
    // (drawn flipped for the other corners); ring: the same quarter with a hole of radius
    // a - b; disc: an ellipse filling an a x b mask.
    int w = a, h = kind == Mask::disc ? b : a;
    std::vector<Uint32> px(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float cov = 0;
            if (kind == Mask::disc) {
                float rx = static_cast<float>(w) / 2, ry = static_cast<float>(h) / 2;
                float dx = (static_cast<float>(x) + 0.5f - rx) / rx, dy = (static_cast<float>(y) + 0.5f - ry) / ry;
                float dn = std::sqrt(dx * dx + dy * dy);
                cov = std::clamp((1 - dn) * std::min(rx, ry) + 0.5f, 0.0f, 1.0f);
            } else {
                float dx = static_cast<float>(a - x) - 0.5f, dy = static_cast<float>(a - y) - 0.5f;
                float d = std::sqrt(dx * dx + dy * dy);
                cov = coverage(d, static_cast<float>(a));
                if (kind == Mask::ring) cov = std::min(cov, 1 - coverage(d, static_cast<float>(a - b)));
            }
            auto alpha = static_cast<Uint32>(cov * 255.0f + 0.5f);
            px[static_cast<size_t>(y * w + x)] = (alpha << 24) | 0x00FFFFFFu;
        }
    SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    masks_.emplace(key, t);
    return t;
}

void ShapePainter::fill(int x, int y, int w, int h, SDL_Color c) {
    if (w <= 0 || h <= 0) return;
    SDL_Rect rc{x, y, w, h};
    SDL_SetRenderDrawBlendMode(r_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(r_, &rc);
}

void ShapePainter::corners(SDL_Texture* t, int x0, int y0, int x1, int y1, int r, SDL_Color c) {
    if (!t) return;
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
    const SDL_Rect at[4] = {{x0, y0, r, r}, {x1 - r, y0, r, r}, {x1 - r, y1 - r, r, r}, {x0, y1 - r, r, r}};
    const int flip[4] = {SDL_FLIP_NONE, SDL_FLIP_HORIZONTAL, SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL,
                         SDL_FLIP_VERTICAL};
    for (int k = 0; k < 4; ++k)
        SDL_RenderCopyEx(r_, t, nullptr, &at[k], 0, nullptr, static_cast<SDL_RendererFlip>(flip[k]));
}

void ShapePainter::rect(PxRect b, SDL_Color c) {
    if (c.a == 0) return;
    int x0 = snap(b.x0), y0 = snap(b.y0);
    fill(x0, y0, snap(b.x1) - x0, snap(b.y1) - y0, c);
}

void ShapePainter::rounded(PxRect b, float radius, SDL_Color c) {
    if (c.a == 0) return;
    int x0 = snap(b.x0), y0 = snap(b.y0), x1 = snap(b.x1), y1 = snap(b.y1);
    int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return;
    int r = std::min({snap(radius), w / 2, h / 2});
    if (r < 2) {
        fill(x0, y0, w, h, c);
        return;
    }
    // Pieces that never overlap, so a translucent shape blends once everywhere.
    fill(x0 + r, y0, w - 2 * r, h, c);
    fill(x0, y0 + r, r, h - 2 * r, c);
    fill(x1 - r, y0 + r, r, h - 2 * r, c);
    corners(mask(Mask::corner, r, 0), x0, y0, x1, y1, r, c);
}

void ShapePainter::circle(PxRect b, SDL_Color c) {
    if (c.a == 0) return;
    int x0 = snap(b.x0), y0 = snap(b.y0), w = snap(b.x1) - x0, h = snap(b.y1) - y0;
    if (w <= 0 || h <= 0) return;
    SDL_Texture* t = mask(Mask::disc, w, h);
    if (!t) return;
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
    SDL_Rect at{x0, y0, w, h};
    SDL_RenderCopy(r_, t, nullptr, &at);
}

void ShapePainter::frame(PxRect b, float corner, float width, SDL_Color c) {
    if (c.a == 0) return;
    int x0 = snap(b.x0), y0 = snap(b.y0), x1 = snap(b.x1), y1 = snap(b.y1);
    int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return;
    int t = std::clamp(snap(width), 1, std::min(w, h) / 2);
    int r = std::clamp(snap(corner), t, std::max(t, std::min(w, h) / 2));
    fill(x0 + r, y0, w - 2 * r, t, c);
    fill(x0 + r, y1 - t, w - 2 * r, t, c);
    fill(x0, y0 + r, t, h - 2 * r, c);
    fill(x1 - t, y0 + r, t, h - 2 * r, c);
    corners(mask(Mask::ring, r, t), x0, y0, x1, y1, r, c);
}

}  // namespace fz::app
