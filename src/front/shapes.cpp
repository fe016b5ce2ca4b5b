// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Shape painting from rectangle fills and cached coverage masks.
#include "front/shapes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "front/viewport.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define FZ_WIDE_PIXELS 1
#endif

namespace fz::front {

namespace {
constexpr size_t kMaxMasks = 1024;  // sizes seen in a session are few; this only guards growth

int snap(float v) {
    return round_px(v);
}

// What a row of a blend scales its premultiplied source by: a fade on every channel, then
// a colour channel by channel (ARGB, alpha 255; white: none).
struct RowTint {
    Uint8 fade = 255;
    Uint32 colour = 0xFFFFFFFFu;
    bool fades() const { return fade != 255; }
    bool colours() const { return colour != 0xFFFFFFFFu; }
};

#if defined(FZ_WIDE_PIXELS)
// Eight pixels at a time in 256-bit registers, where the processor has AVX2. Every step
// works within each 128-bit half as the four-pixel version does on its one register, so
// the pixels are the same.
__attribute__((target("avx2"))) inline __m256i div255_8(__m256i v) {
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(v, _mm256_set1_epi16(1)), _mm256_srli_epi16(v, 8)), 8);
}

__attribute__((target("avx2"))) inline __m256i over_8(__m256i s16, __m256i d16, const RowTint& t,
                                                      __m256i fade16, __m256i colour16) {
    if (t.fades()) s16 = div255_8(_mm256_mullo_epi16(s16, fade16));
    if (t.colours()) s16 = div255_8(_mm256_mullo_epi16(s16, colour16));
    const __m256i a16 = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xFF), 0xFF);
    return _mm256_add_epi16(
        s16, div255_8(_mm256_mullo_epi16(d16, _mm256_sub_epi16(_mm256_set1_epi16(255), a16))));
}

// The blend of ShapePainter::blend_tinted over one row; gives how many of the `n` pixels it
// did (a multiple of 8).
__attribute__((target("avx2"))) int blend_row_8(const Uint32* from, Uint32* d, int n,
                                                const RowTint& t, Uint32 keep_alpha) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i keep8 = _mm256_set1_epi32(static_cast<int>(keep_alpha));
    const __m256i alpha8 = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i fade16 = _mm256_set1_epi16(t.fade);
    // The colour twice in each half, a channel a 16-bit lane, as the pixels are unpacked.
    const __m256i colour16 =
        _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(t.colour)), zero);
    const bool copies = !t.fades() && !t.colours();
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s8 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
        if (_mm256_testz_si256(s8, s8)) continue;
        if (copies &&
            _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(s8, alpha8), alpha8)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_and_si256(s8, keep8));
            continue;
        }
        const __m256i d8 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        const __m256i lo = over_8(_mm256_unpacklo_epi8(s8, zero), _mm256_unpacklo_epi8(d8, zero), t,
                                  fade16, colour16);
        const __m256i hi = over_8(_mm256_unpackhi_epi8(s8, zero), _mm256_unpackhi_epi8(d8, zero), t,
                                  fade16, colour16);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i),
                            _mm256_and_si256(_mm256_packus_epi16(lo, hi), keep8));
    }
    return i;
}

// An opaque rectangle, eight pixels a store.
__attribute__((target("avx2"))) void fill_rows_8(Uint8* row, int pitch, int w, int h, Uint32 v) {
    const __m256i v8 = _mm256_set1_epi32(static_cast<int>(v));
    for (int y = 0; y < h; ++y, row += pitch) {
        Uint32* px = reinterpret_cast<Uint32*>(row);
        int x = 0;
        for (; x + 8 <= w; x += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(px + x), v8);
        for (; x < w; ++x) px[x] = v;
    }
}

bool has_avx2() {
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}
#endif
}  // namespace

float coverage(float d, float r) {
    return std::clamp(r - d + 0.5f, 0.0f, 1.0f);
}

ShapePainter::ShapePainter(SDL_Renderer* r, SDL_Surface* target) : r_(r), target_(target) {
    // Straight writes need plain 32-bit pixels with whole-byte channels, always in memory.
    if (target_) {
        const SDL_PixelFormat* f = target_->format;
        if (f->BytesPerPixel != 4 || SDL_MUSTLOCK(target_) || f->Rloss || f->Gloss || f->Bloss ||
            (f->Amask && f->Aloss) || !target_->pixels)
            target_ = nullptr;
    }
    if (target_) {
        const SDL_PixelFormat* f = target_->format;
        blends_ =
            f->Rshift == 16 && f->Gshift == 8 && f->Bshift == 0 && (!f->Amask || f->Ashift == 24);
    }
}

ShapePainter::~ShapePainter() {
    clear();
}

void ShapePainter::begin_paint(const SDL_Rect* area) {
    // Only here, before any piece of the paint points at a mask.
    if (masks_.size() >= kMaxMasks) clear();
    has_area_ = area != nullptr;
    if (area) area_ = *area;
}

void ShapePainter::clear() {
    for (auto& [k, m] : masks_) SDL_DestroyTexture(m.texture);
    masks_.clear();
}

const ShapePainter::MaskImage* ShapePainter::mask(Mask kind, int a, int b, int corner,
                                                  SDL_Color c) {
    Uint32 rgba = (Uint32{c.r} << 24) | (Uint32{c.g} << 16) | (Uint32{c.b} << 8) | c.a;
    MaskKey key{kind, a, b, corner, rgba};
    if (auto it = masks_.find(key); it != masks_.end()) return &it->second;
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
    MaskImage m{t, std::move(px)};
    for (Uint32& p : m.pixels) {
        const Uint32 al = p >> 24;
        auto ch = [al](Uint32 v) { return (v * al + 127) / 255; };
        p = (al << 24) | (ch((p >> 16) & 255) << 16) | (ch((p >> 8) & 255) << 8) | ch(p & 255);
    }
    return &masks_.emplace(key, std::move(m)).first->second;
}

void ShapePainter::corners(Mask kind, int b, int x0, int y0, int x1, int y1, int r, SDL_Color c,
                           Uint8 fade, std::vector<Piece>& out) {
    const SDL_Rect at[4] = {
        {x0, y0, r, r}, {x1 - r, y0, r, r}, {x1 - r, y1 - r, r, r}, {x0, y1 - r, r, r}};
    for (int k = 0; k < 4; ++k) {
        if (has_area_ && !SDL_HasIntersection(&at[k], &area_)) continue;
        if (const MaskImage* m = mask(kind, r, b, k, c))
            out.push_back(Piece{at[k], c, m->texture, fade, m->pixels.data()});
    }
}

namespace {
SDL_Color faded(SDL_Color c, Uint8 fade) {
    return SDL_Color{c.r, c.g, c.b, static_cast<Uint8>((c.a * fade + 127) / 255)};
}

void fill_piece(int x, int y, int w, int h, SDL_Color c, std::vector<Piece>& out) {
    if (w <= 0 || h <= 0 || c.a == 0) return;
    out.push_back(Piece{SDL_Rect{x, y, w, h}, c, nullptr, 255});
}
}  // namespace

void ShapePainter::rect(PxRect b, SDL_Color c, Uint8 fade, std::vector<Piece>& out) {
    int x0 = snap(b.x0), y0 = snap(b.y0);
    fill_piece(x0, y0, snap(b.x1) - x0, snap(b.y1) - y0, faded(c, fade), out);
}

void ShapePainter::rounded(PxRect b, float radius, SDL_Color c, Uint8 fade,
                           std::vector<Piece>& out) {
    if (c.a == 0 || fade == 0) return;
    int x0 = snap(b.x0), y0 = snap(b.y0), x1 = snap(b.x1), y1 = snap(b.y1);
    int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return;
    SDL_Color f = faded(c, fade);
    int r = std::min({snap(radius), w / 2, h / 2});
    // Corners of two or three pixels hardly show; a plain fill saves six pieces.
    if (r < 3) {
        fill_piece(x0, y0, w, h, f, out);
        return;
    }
    // Pieces that never overlap, so a translucent shape blends once everywhere.
    fill_piece(x0 + r, y0, w - 2 * r, h, f, out);
    fill_piece(x0, y0 + r, r, h - 2 * r, f, out);
    fill_piece(x1 - r, y0 + r, r, h - 2 * r, f, out);
    corners(Mask::corner, 0, x0, y0, x1, y1, r, c, fade, out);
}

void ShapePainter::circle(PxRect b, SDL_Color c, Uint8 fade, std::vector<Piece>& out) {
    if (c.a == 0 || fade == 0) return;
    int x0 = snap(b.x0), y0 = snap(b.y0), w = snap(b.x1) - x0, h = snap(b.y1) - y0;
    if (w <= 0 || h <= 0) return;
    const SDL_Rect at{x0, y0, w, h};
    if (has_area_ && !SDL_HasIntersection(&at, &area_)) return;
    if (const MaskImage* m = mask(Mask::disc, w, h, 0, c))
        out.push_back(Piece{SDL_Rect{x0, y0, w, h}, c, m->texture, fade, m->pixels.data()});
}

void ShapePainter::frame(PxRect b, float corner, float width, SDL_Color c, Uint8 fade,
                         std::vector<Piece>& out) {
    if (c.a == 0 || fade == 0) return;
    int x0 = snap(b.x0), y0 = snap(b.y0), x1 = snap(b.x1), y1 = snap(b.y1);
    int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return;
    SDL_Color f = faded(c, fade);
    int t = std::clamp(snap(width), 1, std::max(1, std::min(w, h) / 2));
    int r = std::clamp(snap(corner), t, std::max(t, std::min(w, h) / 2));
    fill_piece(x0 + r, y0, w - 2 * r, t, f, out);
    fill_piece(x0 + r, y1 - t, w - 2 * r, t, f, out);
    fill_piece(x0, y0 + r, t, h - 2 * r, f, out);
    fill_piece(x1 - t, y0 + r, t, h - 2 * r, f, out);
    corners(Mask::ring, t, x0, y0, x1, y1, r, c, fade, out);
}

void ShapePainter::paint(const Piece& p, const SDL_Rect& clip) {
    if (p.mask && p.pixels && blends_) {
        blend(p.pixels, p.at.w, p.at.h, p.at.x, p.at.y, clip, p.fade);
        return;
    }
    if (p.mask) {
        SDL_SetTextureAlphaMod(p.mask, p.fade);
        SDL_RenderCopy(r_, p.mask, nullptr, &p.at);
        return;
    }
    if (p.color.a == 0) return;
    if (target_) {
        SDL_Rect at;
        if (SDL_IntersectRect(&p.at, &clip, &at)) fill_direct(at, p.color);
        return;
    }
    SDL_SetRenderDrawBlendMode(r_, p.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_, p.color.r, p.color.g, p.color.b, p.color.a);
    SDL_RenderFillRect(r_, &p.at);
}

void ShapePainter::fill_direct(const SDL_Rect& r, SDL_Color c) {
    SDL_Rect bounds{0, 0, target_->w, target_->h}, at;
    if (!SDL_IntersectRect(&r, &bounds, &at)) return;
    // Whatever the renderer still holds goes first, so the order of the pieces stays.
    SDL_RenderFlush(r_);
    const SDL_PixelFormat* f = target_->format;
    auto* row =
        static_cast<Uint8*>(target_->pixels) + static_cast<ptrdiff_t>(at.y) * target_->pitch;
    // SDL's own fill streams past the cache, which costs several times more than plain
    // stores for the small and mid-sized rectangles a frame is made of.
    if (c.a == 255) {
        const Uint32 v = SDL_MapRGBA(f, c.r, c.g, c.b, 255);
#if defined(FZ_WIDE_PIXELS)
        if (wide && has_avx2()) {
            fill_rows_8(row + static_cast<ptrdiff_t>(at.x) * 4, target_->pitch, at.w, at.h, v);
            return;
        }
#endif
        for (int y = 0; y < at.h; ++y, row += target_->pitch)
            std::fill_n(reinterpret_cast<Uint32*>(row) + at.x, at.w, v);
        return;
    }
    // The same arithmetic as SDL's blended fill (premultiplied colour, then
    // dst * (255 - a) / 255 + src per channel), so either way gives the same pixels; done on
    // two channels at a time in 16-bit lanes, where x / 255 is (x + 1 + (x >> 8)) >> 8 for
    // every product that can occur.
    const Uint32 a = c.a, inva = 255 - a;
    const Uint32 keep = f->Rmask | f->Gmask | f->Bmask | f->Amask;
    const Uint32 src = ((c.r * a / 255) << f->Rshift) | ((c.g * a / 255) << f->Gshift) |
                       ((c.b * a / 255) << f->Bshift) | (f->Amask ? a << f->Ashift : 0);
    constexpr Uint32 kLanes = 0x00FF00FF, kOnes = 0x00010001;
#if defined(__SSE2__)
    // Four pixels at a time, each channel in a 16-bit lane: the same sums, done by SSE2
    // (which every x86-64 processor has). A fading card blends a lot of pixels.
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
    const __m128i inv16 = _mm_set1_epi16(static_cast<short>(inva));
    const __m128i src4 = _mm_set1_epi32(static_cast<int>(src));
    const __m128i keep4 = _mm_set1_epi32(static_cast<int>(keep));
    auto div255 = [one](__m128i v) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
    };
#endif
    for (int y = 0; y < at.h; ++y, row += target_->pitch) {
        Uint32* px = reinterpret_cast<Uint32*>(row) + at.x;
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= at.w; x += 4) {
            __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + x));
            __m128i lo = div255(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), inv16));
            __m128i hi = div255(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), inv16));
            __m128i out = _mm_and_si128(_mm_add_epi8(_mm_packus_epi16(lo, hi), src4), keep4);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(px + x), out);
        }
#endif
        for (; x < at.w; ++x) {
            const Uint32 d = px[x];
            Uint32 lo = (d & kLanes) * inva, hi = ((d >> 8) & kLanes) * inva;
            lo = ((lo + kOnes + ((lo >> 8) & kLanes)) >> 8) & kLanes;
            hi = ((hi + kOnes + ((hi >> 8) & kLanes)) >> 8) & kLanes;
            px[x] = (((hi << 8) | lo) + src) & keep;
        }
    }
}

void ShapePainter::blend(const Uint32* px, int w, int h, int x, int y, const SDL_Rect& clip,
                         Uint8 fade) {
    const SDL_Color tint{255, 255, 255, fade};
    blend_tinted(px, w, h, x, y, clip, &tint, 0);
}

void ShapePainter::blend_tinted(const Uint32* px, int w, int h, int x, int y, const SDL_Rect& clip,
                                const SDL_Color* tints, int step) {
    if (step == 0 && tints->a == 0) return;
    SDL_Rect bounds{0, 0, target_->w, target_->h}, at{x, y, w, h};
    if (!SDL_IntersectRect(&at, &clip, &at) || !SDL_IntersectRect(&at, &bounds, &at)) return;
    SDL_RenderFlush(r_);  // what the renderer still holds lies under this
    // Per pixel: src * fade / 255 on every channel of the premultiplied source, then each
    // channel times the tint's colour / 255, then dst * (255 - a) / 255 + src, two channels
    // at a time in 16-bit lanes where x / 255 is (x + 1 + (x >> 8)) >> 8. Most pixels of a
    // glyph or a mask are either empty or solid.
    constexpr Uint32 kLanes = 0x00FF00FF, kOnes = 0x00010001;
    auto scale = [](Uint32 v, Uint32 by) {
        Uint32 lo = (v & kLanes) * by, hi = ((v >> 8) & kLanes) * by;
        lo = ((lo + kOnes + ((lo >> 8) & kLanes)) >> 8) & kLanes;
        hi = ((hi + kOnes + ((hi >> 8) & kLanes)) >> 8) & kLanes;
        return (hi << 8) | lo;
    };
    auto tinted = [](Uint32 v, Uint32 colour) {
        Uint32 out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const Uint32 p = ((v >> shift) & 255) * ((colour >> shift) & 255);
            out |= ((p + 1 + (p >> 8)) >> 8) << shift;
        }
        return out;
    };
    const Uint32 keep_alpha = target_->format->Amask ? 0xFFFFFFFFu : 0x00FFFFFFu;
    auto* row =
        static_cast<Uint8*>(target_->pixels) + static_cast<ptrdiff_t>(at.y) * target_->pitch;
    const Uint32* from = px + static_cast<ptrdiff_t>(at.y - y) * w + (at.x - x);
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
    const __m128i full16 = _mm_set1_epi16(255);
    const __m128i keep4 = _mm_set1_epi32(static_cast<int>(keep_alpha));
    const __m128i alpha4 = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    auto div255 = [one](__m128i v) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
    };
#endif
#if defined(FZ_WIDE_PIXELS)
    const bool wide_rows = wide && has_avx2();
#endif
    // Held apart from `at` (whose address SDL took), so no store is thought to change them.
    const int n = at.w, rows = at.h, pitch = target_->pitch, first_row = at.y - y;
    for (int j = 0; j < rows; ++j, row += pitch, from += w) {
        const SDL_Color& c = tints[static_cast<ptrdiff_t>(first_row + j) * step];
        if (c.a == 0) continue;
        const RowTint t{c.a, 0xFF000000u | (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b};
        const bool copies = !t.fades() && !t.colours();
        Uint32* d = reinterpret_cast<Uint32*>(row) + at.x;
        int i = 0;
#if defined(FZ_WIDE_PIXELS)
        if (wide_rows) i = blend_row_8(from, d, n, t, keep_alpha);
#endif
#if defined(__SSE2__)
        const __m128i fade16 = _mm_set1_epi16(static_cast<short>(t.fade));
        const __m128i colour16 =
            _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(t.colour)), zero);
        // Two pixels in 16-bit lanes: the source (faded, tinted), and what is left of the
        // destination.
        auto over = [&](__m128i s16, __m128i d16) {
            if (t.fades()) s16 = div255(_mm_mullo_epi16(s16, fade16));
            if (t.colours()) s16 = div255(_mm_mullo_epi16(s16, colour16));
            __m128i a16 = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
            return _mm_add_epi16(s16, div255(_mm_mullo_epi16(d16, _mm_sub_epi16(full16, a16))));
        };
        for (; i + 4 <= n; i += 4) {
            __m128i s4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(s4, zero)) == 0xFFFF) continue;
            if (copies &&
                _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s4, alpha4), alpha4)) == 0xFFFF) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_and_si128(s4, keep4));
                continue;
            }
            __m128i d4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
            __m128i lo = over(_mm_unpacklo_epi8(s4, zero), _mm_unpacklo_epi8(d4, zero));
            __m128i hi = over(_mm_unpackhi_epi8(s4, zero), _mm_unpackhi_epi8(d4, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                             _mm_and_si128(_mm_packus_epi16(lo, hi), keep4));
        }
#endif
        for (; i < n; ++i) {
            Uint32 s = from[i];
            if (s == 0) continue;
            if (t.fades()) s = scale(s, t.fade);
            if (t.colours()) s = tinted(s, t.colour);
            const Uint32 a = s >> 24;
            if (a == 255) {
                d[i] = s & keep_alpha;
                continue;
            }
            d[i] = (scale(d[i], 255 - a) + s) & keep_alpha;
        }
    }
}

void ShapePainter::copy(const Uint32* px, int w, int h, int x, int y, const SDL_Rect& clip) {
    SDL_Rect bounds{0, 0, target_->w, target_->h}, at{x, y, w, h};
    if (!SDL_IntersectRect(&at, &clip, &at) || !SDL_IntersectRect(&at, &bounds, &at)) return;
    SDL_RenderFlush(r_);
    const Uint32 keep_alpha = target_->format->Amask ? 0xFFFFFFFFu : 0x00FFFFFFu;
    auto* row =
        static_cast<Uint8*>(target_->pixels) + static_cast<ptrdiff_t>(at.y) * target_->pitch;
    const Uint32* from = px + static_cast<ptrdiff_t>(at.y - y) * w + (at.x - x);
    // Held apart from `at`, whose address SDL took: stores through `d` could change it, as
    // far as the compiler knows, and the loop would not be vectorised.
    const int n = at.w, rows = at.h, pitch = target_->pitch;
    for (int j = 0; j < rows; ++j, row += pitch, from += w) {
        Uint32* d = reinterpret_cast<Uint32*>(row) + at.x;
        if (keep_alpha == 0xFFFFFFFFu)
            std::memcpy(d, from, static_cast<size_t>(n) * 4);
        else
            for (int i = 0; i < n; ++i) d[i] = from[i] & keep_alpha;
    }
}

std::vector<Uint32> premultiplied(SDL_Surface* s, int& w, int& h) {
    std::vector<Uint32> out;
    SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? s
                            : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return out;
    if (SDL_MUSTLOCK(argb) && SDL_LockSurface(argb) != 0) {
        if (argb != s) SDL_FreeSurface(argb);
        return out;
    }
    w = argb->w;
    h = argb->h;
    out.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                          static_cast<ptrdiff_t>(y) * argb->pitch);
        Uint32* to = out.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int x = 0; x < w; ++x) {
            const Uint32 p = row[x], a = p >> 24;
            if (a == 255 || a == 0) {
                to[x] = a ? p : 0;
                continue;
            }
            auto ch = [a](Uint32 c) { return (c * a + 127) / 255; };
            to[x] =
                (a << 24) | (ch((p >> 16) & 255) << 16) | (ch((p >> 8) & 255) << 8) | ch(p & 255);
        }
    }
    if (SDL_MUSTLOCK(argb)) SDL_UnlockSurface(argb);
    if (argb != s) SDL_FreeSurface(argb);
    return out;
}

void uncovered(const SDL_Rect& r, const std::vector<SDL_Rect>& covers, std::vector<SDL_Rect>& out,
               size_t max_parts) {
    struct Part {
        SDL_Rect r;
        size_t next;  // the first cover not yet cut away from it
    };
    // A small stack of its own: this runs for every piece of every frame.
    Part stack[64];
    size_t top = 0, made = 0;
    stack[top++] = Part{r, 0};
    while (top > 0) {
        Part p = stack[--top];
        const SDL_Rect& a = p.r;
        size_t k = p.next;
        for (; k < covers.size(); ++k) {
            const SDL_Rect& c = covers[k];
            if (c.x < a.x + a.w && a.x < c.x + c.w && c.y < a.y + a.h && a.y < c.y + c.h) break;
        }
        // Uncovered, or split far enough: the rest is painted whole.
        if (k == covers.size() || made + top + 4 > max_parts || top + 4 > std::size(stack)) {
            out.push_back(a);
            ++made;
            continue;
        }
        const SDL_Rect& c = covers[k];
        const int ax1 = a.x + a.w, ay1 = a.y + a.h, cx1 = c.x + c.w, cy1 = c.y + c.h;
        const int my0 = std::max(a.y, c.y), my1 = std::min(ay1, cy1);
        if (c.y > a.y) stack[top++] = Part{{a.x, a.y, a.w, c.y - a.y}, k + 1};
        if (cy1 < ay1) stack[top++] = Part{{a.x, cy1, a.w, ay1 - cy1}, k + 1};
        if (c.x > a.x) stack[top++] = Part{{a.x, my0, c.x - a.x, my1 - my0}, k + 1};
        if (cx1 < ax1) stack[top++] = Part{{cx1, my0, ax1 - cx1, my1 - my0}, k + 1};
    }
}

void uncovered_largest_first(const SDL_Rect& r, const std::vector<SDL_Rect>& covers,
                             std::vector<SDL_Rect>& scratch, std::vector<SDL_Rect>& out,
                             size_t max_parts) {
    scratch.clear();
    for (const SDL_Rect& c : covers) {
        SDL_Rect over;
        if (SDL_IntersectRect(&r, &c, &over)) scratch.push_back(over);
    }
    std::stable_sort(scratch.begin(), scratch.end(), [](const SDL_Rect& a, const SDL_Rect& b) {
        return static_cast<int64_t>(a.w) * a.h > static_cast<int64_t>(b.w) * b.h;
    });
    uncovered(r, scratch, out, max_parts);
}

}  // namespace fz::front
