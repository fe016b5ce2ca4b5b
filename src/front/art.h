// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game's drawings in the window: PNG pictures rasterised at build time from data/art/
// (generated/front/art_pack.cpp holds their bytes), decoded the first time a frame needs
// one and kept as premultiplied pixels.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace fz::front {

// One rasterised drawing: "kind/name" at a width in pixels.
struct ArtBlob {
    const char* name;
    int width;
    const unsigned char* data;
    size_t size;
};
// Every drawing the build made, ended by a row without a name.
extern const ArtBlob kArtBlobs[];

// The rasterised widths of a drawing, narrowest first (empty: no such drawing).
std::vector<int> art_widths(std::string_view name);
// Of `widths` (narrowest first), the one to draw a picture `px` pixels wide from: the
// nearest, the wider one on a tie, so a picture is scaled down rather than up.
int nearest_width(const std::vector<int>& widths, float px);

class ArtShelf {
  public:
    // A drawing at its drawn size, kept as pixels that are blended straight into a window
    // surface; the texture is made only for a renderer that draws it itself.
    struct Picture {
        std::vector<Uint32> pixels;  // premultiplied ARGB, w x h row by row
        int w = 0, h = 0;
        bool opaque = false;                     // every pixel fully covers what is under it
        mutable SDL_Texture* texture = nullptr;  // made by texture() on first use
        const ArtBlob* blob = nullptr;           // what it was decoded from, for the box
        int box_w = 0, box_h = 0;
    };

    // `target_format`: the pixel format of the surface the renderer draws on, where known;
    // the texture of an opaque drawing is kept in it, so painting it is a plain copy of rows.
    explicit ArtShelf(SDL_Renderer* r, Uint32 target_format = SDL_PIXELFORMAT_UNKNOWN)
        : r_(r), target_format_(target_format) {}
    ~ArtShelf();
    ArtShelf(const ArtShelf&) = delete;
    ArtShelf& operator=(const ArtShelf&) = delete;

    // The drawing `name` for a box of w x h pixels: the rasterised size nearest it, and where
    // that is more than a pixel or two off (a window of another size), a copy scaled to the
    // box once, so that painting it is always a plain copy. nullptr where there is none or it
    // does not load (the caller then draws its own shapes); a failure is logged once.
    const Picture* get(std::string_view name, int w, int h);
    // The picture's texture for the renderer, made from the same drawing on first use;
    // nullptr when none can be made.
    SDL_Texture* texture(const Picture& p);
    // Drops the pictures (the renderer lost its textures).
    void clear();
    // A frame's layout starts: no picture it takes is dropped before the next one.
    void begin_frame();
    // Changes whenever pictures are dropped: a Picture pointer kept from get() holds as long
    // as this stays the same.
    uint64_t epoch() const { return epoch_; }

  private:
    uint64_t epoch_ = 1;
    SDL_Renderer* r_;
    Uint32 target_format_;
    // "name@WxH"; no pixels: failed. Emptied between frames when it grows past a bound
    // (a window resized again and again): what is on screen is made again on demand.
    std::unordered_map<std::string, Picture> made_;
};

}  // namespace fz::front
