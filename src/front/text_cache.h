// Rendered label texts kept as textures, least recently used first out, so a frame whose
// labels did not change renders no text at all.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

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
    SDL_Color color{255, 255, 255, 255};  // the glyphs' colour, baked into the texture
    bool operator==(const TextKey& o) const {
        return text == o.text && px == o.px && bold == o.bold && wrap == o.wrap &&
               align == o.align && outline == o.outline && color.r == o.color.r &&
               color.g == o.color.g && color.b == o.color.b && color.a == o.color.a;
    }
};

struct TextKeyHash {
    size_t operator()(const TextKey& k) const;
};

// Glyphs in their colour on a transparent texture. A texture that already carries its
// colour is copied as it is, which is what the software renderer does fastest.
struct TextImage {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
};

class TextCache {
  public:
    TextCache(SDL_Renderer* renderer, FontSet& fonts, size_t max_entries = 1024,
              size_t max_bytes = size_t{64} << 20);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The texture of this text, rendered on first use; nullptr for an empty text.
    const TextImage* get(const TextKey& key);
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
        uint64_t frame = 0;  // last frame that used it
    };
    void evict();

    SDL_Renderer* renderer_;
    FontSet& fonts_;
    size_t max_entries_, max_bytes_;
    size_t bytes_ = 0;
    uint64_t frame_ = 0;
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<TextKey, std::list<Entry>::iterator, TextKeyHash> index_;
};

}  // namespace fz::front
