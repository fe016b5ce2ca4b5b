// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Finding a drawing's bytes and decoding it once.
#include "front/art.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "front/shapes.h"
#include "platform/log.h"

namespace fz::front {

namespace {
// A drawing this close to its box is copied at its own size, centred.
constexpr int kSnap = 2;
// Checked only between frames, so a single frame may go past it.
constexpr size_t kMaxPictures = 256;

// Groups the blob table by name. It holds pointers into kArtBlobs, which lives as long as the
// program, so nothing is copied or freed.
struct Index {
    std::unordered_map<std::string, std::vector<const ArtBlob*>> by_name;  // narrowest first
    Index() {
        for (const ArtBlob* b = kArtBlobs; b->name; ++b) by_name[b->name].push_back(b);
        for (auto& [name, blobs] : by_name)
            std::sort(blobs.begin(), blobs.end(),
                      [](const ArtBlob* a, const ArtBlob* b) { return a->width < b->width; });
    }
};

const Index& index() {
    // Built on the first call and kept; later lookups share it.
    static const Index i;
    return i;
}

const std::vector<const ArtBlob*>* blobs_of(std::string_view name) {
    auto it = index().by_name.find(std::string(name));
    return it == index().by_name.end() ? nullptr : &it->second;
}

// The drawing at the rasterised size nearest a box of w x h pixels, in ARGB, scaled to the
// box where it is more than a pixel or two off; nullptr when it does not load.
SDL_Surface* decode(const ArtBlob& blob, int w, int h) {
    SDL_RWops* rw = SDL_RWFromConstMem(blob.data, static_cast<int>(blob.size));
    SDL_Surface* png = rw ? IMG_LoadPNG_RW(rw) : nullptr;
    // IMG_LoadPNG_RW leaves the stream open, so it is closed here whether or not the picture
    // loaded.
    if (rw) SDL_RWclose(rw);
    SDL_Surface* s = png ? SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (png) SDL_FreeSurface(png);
    // For a box of 100 x 100, a drawing of 102 x 99 is kept as it is, while one of 103 x 100 is
    // scaled.
    if (s && (std::abs(s->w - w) > kSnap || std::abs(s->h - h) > kSnap)) {
        // Scaled once, smoothly, to the box.
        SDL_Surface* fit = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (fit && SDL_SoftStretchLinear(s, nullptr, fit, nullptr) != 0) {
            SDL_FreeSurface(fit);
            fit = nullptr;
        }
        SDL_FreeSurface(s);
        // When scaling failed this is nullptr, and the caller treats the drawing as one that does
        // not load.
        s = fit;
    }
    return s;
}
}  // namespace

std::vector<int> art_widths(std::string_view name) {
    std::vector<int> out;
    if (const auto* blobs = blobs_of(name))
        for (const ArtBlob* b : *blobs) out.push_back(b->width);
    return out;
}

int nearest_width(const std::vector<int>& widths, float px) {
    int best = 0;
    float gap = 0;
    for (int w : widths) {
        float g = std::abs(static_cast<float>(w) - px);
        // A best of 0 means nothing is chosen yet, and an empty list returns it. Taking equal gaps
        // lets the later, wider one win: for 64 and 128 with px 96 both gaps are 32, and 128 is
        // returned.
        if (best == 0 || g <= gap) {
            best = w;
            gap = g;
        }
    }
    return best;
}

// SDL frees a renderer's textures along with it, so the shelf has to go before its renderer does.
ArtShelf::~ArtShelf() {
    clear();
}

void ArtShelf::begin_frame() {
    if (made_.size() >= kMaxPictures) clear();
}

void ArtShelf::clear() {
    for (auto& [key, p] : made_)
        if (p.texture) SDL_DestroyTexture(p.texture);
    made_.clear();
    // Tells holders of Picture pointers that those pointers are now dead.
    ++epoch_;
}

const ArtShelf::Picture* ArtShelf::get(std::string_view name, int w, int h) {
    const auto* blobs = blobs_of(name);
    if (!blobs || w <= 0 || h <= 0) return nullptr;
    std::string key = std::string(name) + "@" + std::to_string(w) + "x" + std::to_string(h);
    auto it = made_.find(key);
    // An entry without pixels is a remembered failure: it is neither decoded nor logged again
    // until clear().
    if (it != made_.end()) return it->second.pixels.empty() ? nullptr : &it->second;
    // Entered before decoding, so that a failure leaves its mark. The reference and the pointers
    // given out earlier survive later insertions, since an unordered_map does not move its
    // elements.
    Picture& p = made_[key];
    std::vector<int> widths;
    for (const ArtBlob* b : *blobs) widths.push_back(b->width);
    // Only the width picks the size; a height that does not fit is left to decode() to scale.
    int width = nearest_width(widths, static_cast<float>(w));
    for (const ArtBlob* b : *blobs)
        if (b->width == width) p.blob = b;
    p.box_w = w;
    p.box_h = h;
    if (SDL_Surface* s = decode(*p.blob, w, h)) {
        p.pixels = premultiplied(s, p.w, p.h);
        SDL_FreeSurface(s);
    }
    if (p.pixels.empty()) {
        platform::log_warning("the drawing {} does not load ({}): drawn as shapes", key,
                              SDL_GetError());
        return nullptr;
    }
    p.opaque =
        std::all_of(p.pixels.begin(), p.pixels.end(), [](Uint32 px) { return (px >> 24) == 255; });
    return &p;
}

// Decodes the drawing again instead of using p.pixels: those are premultiplied, while
// SDL_BLENDMODE_BLEND expects plain alpha.
SDL_Texture* ArtShelf::texture(const Picture& p) {
    if (p.texture || !p.blob) return p.texture;
    SDL_Surface* s = decode(*p.blob, p.box_w, p.box_h);
    // Only an opaque picture changes format, since the target's may have no alpha to keep. If the
    // conversion fails, the ARGB surface is used as it is.
    if (s && p.opaque && target_format_ != SDL_PIXELFORMAT_UNKNOWN &&
        target_format_ != s->format->format) {
        if (SDL_Surface* same = SDL_ConvertSurfaceFormat(s, target_format_, 0)) {
            SDL_FreeSurface(s);
            s = same;
        }
    }
    if (s) {
        p.texture = SDL_CreateTextureFromSurface(r_, s);
        SDL_FreeSurface(s);
    }
    if (p.texture) SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
    return p.texture;
}

}  // namespace fz::front
