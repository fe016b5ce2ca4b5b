// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Rendered label texts kept as premultiplied pixels (and, where the renderer needs one, a
// texture), least recently used first out, so a frame whose labels did not change renders
// no text at all.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "front/fonts.h"

namespace fz::front {

// Looking a text up copies nothing: the key only views the text; the cache keeps its own
// copy for the keys it stores.
struct TextKey {
    std::string_view text;
    int px = 0;  // font size in pixels
    bool bold = false;
    int wrap = 0;     // wrap width in pixels, 0: break only at line breaks
    int align = 0;    // 0 left, 1 centre, 2 right (of the lines inside the block)
    int outline = 0;  // outline ring width in pixels, 0: the glyphs themselves
    SDL_Color color{255, 255, 255, 255};  // the glyphs' colour, baked into the image
    // With an outline: the ring's colour when the glyphs sit baked on their ring in one
    // image; fully transparent: the image is the ring alone, in `color`.
    SDL_Color ring{0, 0, 0, 0};
    bool operator==(const TextKey& o) const {
        auto eq = [](SDL_Color a, SDL_Color b) {
            return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
        };
        return text == o.text && px == o.px && bold == o.bold && wrap == o.wrap &&
               align == o.align && outline == o.outline && eq(color, o.color) && eq(ring, o.ring);
    }
};

struct TextKeyHash {
    size_t operator()(const TextKey& k) const;
};

// Glyphs in their colour on a transparent background, premultiplied ARGB, w x h pixels
// row by row: blended straight into a window surface. The texture (straight alpha) is made
// only when a frame draws the text through the renderer (TextCache::texture).
struct TextImage {
    std::vector<Uint32> pixels;
    int w = 0, h = 0;
    // The smallest rectangle that holds every pixel not fully transparent: the line's
    // height above and below the glyphs need not be read to be blended.
    SDL_Rect ink{0, 0, 0, 0};
    SDL_Texture* texture = nullptr;
};

class TextCache {
    struct Entry;

  public:
    // Where a lookup found its image: the next frame may ask for it again without the key
    // (no text hashed, no table searched), for as long as the entry holds it.
    struct Handle {
        std::list<Entry>::iterator entry;
        uint64_t serial = 0;  // 0: none
        uint64_t epoch = 0;
    };

    TextCache(SDL_Renderer* renderer, FontSet& fonts, size_t max_entries = 1024,
              size_t max_bytes = size_t{64} << 20);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The image of this text, rendered on first use; nullptr for an empty text. `found`,
    // when given, is where it is kept.
    const TextImage* get(const TextKey& key, Handle* found = nullptr);
    // The image a handle found, used as a lookup would use it; false when the entry no
    // longer holds it (it went out, or the cache was cleared).
    bool again(const Handle& h, const TextImage*& image);
    // Keeps the handle's image, when it still holds `image`, for this frame (no eviction
    // takes it before the next begin_frame) without moving it up the line: cheaper than
    // again() for a frame that reuses the last one's list.
    bool keep(const Handle& h, const TextImage* image);
    // Its texture for the renderer, made on first use; nullptr when none can be made.
    SDL_Texture* texture(const TextImage& image);
    // Drops every texture (the renderer lost them, or a test wants a cold start).
    void clear();
    // A new frame starts: textures handed out from now on stay alive until the next call,
    // even over budget, since the frame's display list still points at them.
    void begin_frame() { ++frame_; }

    size_t size() const { return entries_.size(); }
    size_t bytes() const { return bytes_; }
    uint64_t hits = 0;
    uint64_t renders = 0;

  private:
    struct Entry {
        std::string text;  // what key.text views
        TextKey key;
        TextImage image;
        size_t bytes = 0;
        uint64_t frame = 0;   // last frame that used it
        uint64_t serial = 0;  // which image this entry holds, for the handles; 0: none
    };
    void evict();
    const TextImage* image_of(Entry& e) const {
        return e.image.pixels.empty() ? nullptr : &e.image;
    }

    SDL_Renderer* renderer_;
    FontSet& fonts_;
    size_t max_entries_, max_bytes_;
    size_t bytes_ = 0;
    uint64_t frame_ = 0;
    uint64_t serial_ = 0, epoch_ = 1;
    std::list<Entry> entries_;  // most recently used first
    // Entries gone out, kept for the next image: a handle never points at freed memory.
    std::list<Entry> spare_;
    std::unordered_map<TextKey, std::list<Entry>::iterator, TextKeyHash> index_;
};

}  // namespace fz::front
