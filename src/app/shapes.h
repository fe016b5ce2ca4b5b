// Paints the image shapes of the scene (rectangles, rounded rectangles, circles, frames)
// with anti-aliased edges on any SDL renderer, the software one included.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>

namespace fz::app {

struct PxRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels, y down
    float w() const { return x1 - x0; }
    float h() const { return y1 - y0; }
};

// Curved parts are small white coverage masks, computed once per size and tinted at
// draw time; straight parts are plain rectangle fills. Both are cheap in the software
// renderer, where per-pixel triangle filling is not.
class ShapePainter {
  public:
    explicit ShapePainter(SDL_Renderer* r) : r_(r) {}
    ~ShapePainter();
    ShapePainter(const ShapePainter&) = delete;
    ShapePainter& operator=(const ShapePainter&) = delete;

    // `c` is the shape's own colour, `fade` the opacity of the panels above it (255: none).
    void rect(PxRect box, SDL_Color c, Uint8 fade = 255);
    void rounded(PxRect box, float radius, SDL_Color c, Uint8 fade = 255);
    // The ellipse inside the box.
    void circle(PxRect box, SDL_Color c, Uint8 fade = 255);
    // An outline `width` pixels wide along the inside of the box, corners rounded by `corner`.
    void frame(PxRect box, float corner, float width, SDL_Color c, Uint8 fade = 255);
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
    SDL_Texture* mask(Mask kind, int a, int b, int corner, SDL_Color c);
    void copy(SDL_Texture* t, const SDL_Rect& at, Uint8 fade);
    void fill(int x, int y, int w, int h, SDL_Color c);
    void corners(Mask kind, int b, int x0, int y0, int x1, int y1, int r, SDL_Color c, Uint8 fade);

    SDL_Renderer* r_;
    std::unordered_map<MaskKey, SDL_Texture*, MaskHash> masks_;
};

// Coverage (0..1) of the pixel whose centre lies `d` pixels from a circle's centre, for a
// circle of radius `r`: the edge is spread over one pixel.
float coverage(float d, float r);

}  // namespace fz::app
