// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Paints the image shapes of the scene (rectangles, rounded rectangles, circles, frames)
// with anti-aliased edges on any SDL renderer, the software one included.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace fz::front {

struct PxRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels, y down
    float w() const { return x1 - x0; }
    float h() const { return y1 - y0; }
};

// One piece of a shape on the pixel grid: a plain fill in its final colour, or a coverage
// mask that already carries its colour and is only modulated by `fade`.
struct Piece {
    SDL_Rect at{};
    SDL_Color color{};
    SDL_Texture* mask = nullptr;
    Uint8 fade = 255;
    const Uint32* pixels = nullptr;  // the mask's, premultiplied ARGB, at.w x at.h

    // Paints every pixel of `at` with an opaque colour: nothing under it shows.
    bool opaque() const { return !mask && color.a == 255; }
};

// A shape is cut into pieces: curved parts are small coverage masks computed once per size
// and colour, straight parts are plain fills. Painting the pieces separately lets the scene
// skip every part that a later opaque piece covers, and fills are cheap where per-pixel
// triangle filling is not.
class ShapePainter {
  public:
    // `target`: the surface the renderer draws on, when it is a software renderer on a
    // surface we can reach; fills then go straight into its pixels.
    ShapePainter(SDL_Renderer* r, SDL_Surface* target = nullptr);
    ~ShapePainter();
    ShapePainter(const ShapePainter&) = delete;
    ShapePainter& operator=(const ShapePainter&) = delete;

    // The pieces of each shape, back to front, appended to `out`. `c` is the shape's own
    // colour, `fade` the opacity of the panels above it (255: none).
    void rect(PxRect box, SDL_Color c, Uint8 fade, std::vector<Piece>& out);
    void rounded(PxRect box, float radius, SDL_Color c, Uint8 fade, std::vector<Piece>& out);
    // The ellipse inside the box.
    void circle(PxRect box, SDL_Color c, Uint8 fade, std::vector<Piece>& out);
    // An outline `width` pixels wide along the inside of the box, corners rounded by `corner`.
    void frame(PxRect box, float corner, float width, SDL_Color c, Uint8 fade,
               std::vector<Piece>& out);

    // Do fills go straight into the surface (else through the renderer, under its clip)?
    bool direct() const { return target_ != nullptr; }
    // Can images be blended straight into the surface (blend() works)?
    bool blends() const { return blends_; }
    // Blends a premultiplied ARGB image of w x h pixels, its top-left corner at (x, y), into
    // the surface, faded by `fade`; nothing outside `clip` changes. The same sums as SDL's
    // alpha-modulated blended copy, without its per-call setup and per-pixel format
    // decoding.
    void blend(const Uint32* px, int w, int h, int x, int y, const SDL_Rect& clip, Uint8 fade);
    // The same, each row tinted: its pixels faded by the tint's alpha, then every channel
    // scaled by its colour, the sums of SDL's colour- and alpha-modulated copy of the image
    // (straight alpha) it was made from. `tints[row * step]` is the tint of the image's row
    // `row`: step 0, one tint for all.
    void blend_tinted(const Uint32* px, int w, int h, int x, int y, const SDL_Rect& clip,
                      const SDL_Color* tints, int step);
    // Copies an opaque ARGB image into the surface, as it is; nothing outside `clip` changes.
    void copy(const Uint32* px, int w, int h, int x, int y, const SDL_Rect& clip);
    // Blend and fill eight pixels at a time where the processor can (AVX2), else four: the
    // same pixels either way. Off only to compare.
    bool wide = true;
    // A paint starts: the pieces made from now on stay valid until the next call. Pieces
    // with a mask that would lie wholly outside `area` are left out (no mask is looked up
    // for a corner the paint does not reach); nullptr: everywhere.
    void begin_paint(const SDL_Rect* area = nullptr);
    // Paints a piece; nothing outside `clip` changes (the renderer's clip rect must be set to
    // it too, for the pieces that go through the renderer).
    void paint(const Piece& p, const SDL_Rect& clip);
    // Drops the masks (the renderer lost its textures).
    void clear();

  private:
    enum class Mask { corner, ring, disc };
    struct MaskKey {
        Mask kind;
        int a, b, corner;
        Uint32 rgba;
        bool operator==(const MaskKey&) const = default;
    };
    struct MaskHash {
        size_t operator()(const MaskKey& k) const {
            uint64_t h = (static_cast<uint64_t>(k.rgba) << 32) ^
                         (static_cast<uint64_t>(k.a) << 20) ^ (static_cast<uint64_t>(k.b) << 8) ^
                         (static_cast<uint64_t>(k.corner) << 4) ^ static_cast<uint64_t>(k.kind);
            return static_cast<size_t>(h * 0x9E3779B97F4A7C15ULL >> 16);
        }
    };
    // The mask carries the colour itself: an unmodulated copy is the software renderer's
    // fast path. Only a fading panel modulates it.
    struct MaskImage {
        SDL_Texture* texture = nullptr;
        std::vector<Uint32> pixels;  // premultiplied
    };
    const MaskImage* mask(Mask kind, int a, int b, int corner, SDL_Color c);
    void corners(Mask kind, int b, int x0, int y0, int x1, int y1, int r, SDL_Color c, Uint8 fade,
                 std::vector<Piece>& out);
    void fill_direct(const SDL_Rect& r, SDL_Color c);

    SDL_Renderer* r_;
    SDL_Surface* target_;  // nullptr: every piece goes through the renderer
    bool blends_ = false;  // the target is 32-bit xRGB or ARGB, in that byte order
    std::unordered_map<MaskKey, MaskImage, MaskHash> masks_;
    bool has_area_ = false;
    SDL_Rect area_{};  // the paint's, when it has one
};

// The surface's pixels in ARGB, premultiplied by their alpha as ShapePainter::blend takes
// them, w x h row by row; empty when it has none.
std::vector<Uint32> premultiplied(SDL_Surface* s, int& w, int& h);

// Coverage (0..1) of the pixel whose centre lies `d` pixels from a circle's centre, for a
// circle of radius `r`: the edge is spread over one pixel.
float coverage(float d, float r);

// The parts of `r` that none of `covers` overlaps, appended to `out`. Gives up splitting
// (and hands back what is left whole) past `max_parts` parts: painting a covered pixel
// costs time, never correctness.
void uncovered(const SDL_Rect& r, const std::vector<SDL_Rect>& covers, std::vector<SDL_Rect>& out,
               size_t max_parts = 32);

// The same for a large rectangle under many covers (a screen's background under its
// cards): the covers it overlaps are cut away largest first, so the parts spent go to the
// area that matters, not to the small covers that happen to come first. `scratch` is the
// caller's, to keep its memory.
void uncovered_largest_first(const SDL_Rect& r, const std::vector<SDL_Rect>& covers,
                             std::vector<SDL_Rect>& scratch, std::vector<SDL_Rect>& out,
                             size_t max_parts);

}  // namespace fz::front
