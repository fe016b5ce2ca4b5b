// Paints the image shapes of the scene (rectangles, rounded rectangles, circles, frames)
// with anti-aliased edges on any SDL renderer, the software one included.
#pragma once

#include <SDL.h>

#include <map>
#include <tuple>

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

    void rect(PxRect box, SDL_Color c);
    void rounded(PxRect box, float radius, SDL_Color c);
    // The ellipse inside the box.
    void circle(PxRect box, SDL_Color c);
    // An outline `width` pixels wide along the inside of the box, corners rounded by `corner`.
    void frame(PxRect box, float corner, float width, SDL_Color c);
    // Drops the masks (the renderer lost its textures).
    void clear();

private:
    enum class Mask { corner, ring, disc };
    SDL_Texture* mask(Mask kind, int a, int b);
    void fill(int x, int y, int w, int h, SDL_Color c);
    void corners(SDL_Texture* t, int x0, int y0, int x1, int y1, int r, SDL_Color c);

    SDL_Renderer* r_;
    std::map<std::tuple<Mask, int, int>, SDL_Texture*> masks_;
};

// Coverage (0..1) of the pixel whose centre lies `d` pixels from a circle's centre, for a
// circle of radius `r`: the edge is spread over one pixel.
float coverage(float d, float r);

}  // namespace fz::app
