// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The text image cache.
#include "front/text_cache.h"

#include <algorithm>
#include <functional>

#include "front/shapes.h"
#include "platform/log.h"

namespace fz::front {

size_t TextKeyHash::operator()(const TextKey& k) const {
    size_t h = std::hash<std::string_view>{}(k.text);
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(static_cast<size_t>(k.px));
    mix(static_cast<size_t>(k.bold));
    mix(static_cast<size_t>(k.wrap));
    mix(static_cast<size_t>(k.align));
    mix(static_cast<size_t>(k.outline));
    auto rgba = [](SDL_Color c) {
        return (static_cast<size_t>(c.r) << 24) | (static_cast<size_t>(c.g) << 16) |
               (static_cast<size_t>(c.b) << 8) | c.a;
    };
    mix(rgba(k.color));
    mix(rgba(k.ring));
    return h;
}

TextCache::TextCache(SDL_Renderer* renderer, FontSet& fonts, size_t max_entries, size_t max_bytes)
    : renderer_(renderer), fonts_(fonts), max_entries_(max_entries), max_bytes_(max_bytes) {}

TextCache::~TextCache() {
    clear();
}

void TextCache::clear() {
    for (auto& e : entries_)
        if (e.image.texture) SDL_DestroyTexture(e.image.texture);
    entries_.clear();
    spare_.clear();
    index_.clear();
    bytes_ = 0;
    ++epoch_;  // every handle given so far now finds nothing
}

void TextCache::evict() {
    // The oldest entries go first; none that this frame uses. An entry kept (not moved up)
    // may be used and still stand at the end: it moves to the front then, once, and when
    // every entry turns out to be in use the search stops.
    size_t moved = 0;
    while (entries_.size() > 1 && (entries_.size() > max_entries_ || bytes_ > max_bytes_)) {
        Entry& old = entries_.back();
        if (old.frame == frame_) {
            if (++moved >= entries_.size()) break;
            entries_.splice(entries_.begin(), entries_, std::prev(entries_.end()));
            continue;
        }
        if (old.image.texture) SDL_DestroyTexture(old.image.texture);
        bytes_ -= old.image.texture ? 2 * old.bytes : old.bytes;
        index_.erase(old.key);
        old.serial = 0;
        old.image = TextImage{};
        old.text.clear();
        spare_.splice(spare_.begin(), entries_, std::prev(entries_.end()));
    }
}

namespace {
// The text as the font draws it, premultiplied.
bool render(FontSet& fonts, const TextKey& key, int outline, SDL_Color color, TextImage& out) {
    TTF_Font* font = fonts.get(key.px, key.bold, outline);
    static constexpr int kAlign[3] = {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER,
                                      TTF_WRAPPED_ALIGN_RIGHT};
    TTF_SetFontWrappedAlign(font, kAlign[key.align < 0 || key.align > 2 ? 0 : key.align]);
    std::string shown = fonts.drawable(std::string(key.text));
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(font, shown.c_str(), color, static_cast<Uint32>(key.wrap));
    if (!surface) return false;
    out.pixels = premultiplied(surface, out.w, out.h);
    SDL_FreeSurface(surface);
    return !out.pixels.empty();
}

SDL_Rect ink_of(const TextImage& image) {
    int x0 = image.w, y0 = image.h, x1 = 0, y1 = 0;
    for (int y = 0; y < image.h; ++y) {
        const Uint32* row = image.pixels.data() + static_cast<size_t>(y) * image.w;
        int first = 0;
        while (first < image.w && row[first] == 0) ++first;
        if (first == image.w) continue;
        int last = image.w;
        while (row[last - 1] == 0) --last;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        y0 = std::min(y0, y);
        y1 = y + 1;
    }
    return x1 > x0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{0, 0, 0, 0};
}

// `top` laid over `under` (premultiplied both), centred on it; `under` takes the result.
void compose_over(TextImage& under, const TextImage& top) {
    const int ox = (under.w - top.w) / 2, oy = (under.h - top.h) / 2;
    for (int y = 0; y < top.h; ++y) {
        const int uy = y + oy;
        if (uy < 0 || uy >= under.h) continue;
        for (int x = 0; x < top.w; ++x) {
            const int ux = x + ox;
            if (ux < 0 || ux >= under.w) continue;
            const Uint32 s = top.pixels[static_cast<size_t>(y * top.w + x)];
            Uint32& d = under.pixels[static_cast<size_t>(uy * under.w + ux)];
            const Uint32 keep = 255 - (s >> 24);
            if (keep == 255) continue;
            if (keep == 0) {
                d = s;
                continue;
            }
            Uint32 r = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const Uint32 c = ((s >> shift) & 255) + (((d >> shift) & 255) * keep + 127) / 255;
                r |= std::min<Uint32>(c, 255) << shift;
            }
            d = r;
        }
    }
}
}  // namespace

SDL_Texture* TextCache::texture(const TextImage& image) {
    if (image.texture || image.pixels.empty()) return image.texture;
    // The renderer blends straight alpha: undo the premultiplication.
    std::vector<Uint32> straight(image.pixels.size());
    for (size_t i = 0; i < straight.size(); ++i) {
        const Uint32 p = image.pixels[i], a = p >> 24;
        if (a == 255 || a == 0) {
            straight[i] = p;
            continue;
        }
        auto ch = [a](Uint32 c) { return std::min<Uint32>(255, (c * 255 + a / 2) / a); };
        straight[i] =
            (a << 24) | (ch((p >> 16) & 255) << 16) | (ch((p >> 8) & 255) << 8) | ch(p & 255);
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STATIC, image.w, image.h);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, straight.data(), image.w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // Every image lives in an entry of ours, which is not const.
    const_cast<TextImage&>(image).texture = t;
    bytes_ += straight.size() * 4;  // an entry with a texture weighs twice its pixels
    return t;
}

bool TextCache::again(const Handle& h, const TextImage*& image) {
    if (h.serial == 0 || h.epoch != epoch_ || h.entry->serial != h.serial) return false;
    ++hits;
    h.entry->frame = frame_;
    entries_.splice(entries_.begin(), entries_, h.entry);
    image = image_of(*h.entry);
    return true;
}

bool TextCache::keep(const Handle& h, const TextImage* image) {
    if (h.serial == 0 || h.epoch != epoch_ || h.entry->serial != h.serial ||
        image_of(*h.entry) != image)
        return false;
    ++hits;
    h.entry->frame = frame_;
    return true;
}

const TextImage* TextCache::get(const TextKey& key, Handle* found) {
    if (found) *found = Handle{};
    if (key.text.empty() || key.px <= 0) return nullptr;
    if (auto it = index_.find(key); it != index_.end()) {
        ++hits;
        it->second->frame = frame_;
        entries_.splice(entries_.begin(), entries_, it->second);
        if (found) *found = Handle{it->second, it->second->serial, epoch_};
        return image_of(*it->second);
    }
    ++renders;
    // The glyphs of a baked image come from their own entry (made first, so the new entry
    // stays in front).
    const TextImage* glyphs = nullptr;
    const bool baked = key.outline > 0 && key.ring.a > 0;
    if (baked) {
        TextKey g = key;
        g.outline = 0;
        g.ring = SDL_Color{0, 0, 0, 0};
        glyphs = get(g);
    }
    // Built in place: the stored key views the entry's own copy of the text.
    if (spare_.empty())
        entries_.emplace_front();
    else
        entries_.splice(entries_.begin(), spare_, spare_.begin());
    // Held by its iterator, not as the list's front: the eviction below moves the entries
    // this frame still uses from the end to the front, ahead of this one.
    const auto made = entries_.begin();
    Entry& e = *made;
    e.serial = ++serial_;
    e.text = std::string(key.text);
    e.key = key;
    e.key.text = e.text;
    e.frame = frame_;
    bool drawn = false;
    if (baked) {
        // The ring under, the glyphs over it: one image, blended once.
        drawn = glyphs && render(fonts_, key, key.outline, key.ring, e.image);
        if (drawn) compose_over(e.image, *glyphs);
    } else {
        drawn = render(fonts_, key, key.outline, key.color, e.image);
    }
    if (!drawn) e.image = TextImage{};
    e.image.ink = ink_of(e.image);
    e.bytes = e.image.pixels.size() * 4;
    // A text that cannot be drawn (all spaces, say) is remembered too, so it is not retried
    // every frame.
    if (!drawn) platform::log_warning("cannot draw text: {}", TTF_GetError());
    index_.emplace(e.key, made);
    bytes_ += e.bytes;
    evict();  // never this entry: this frame uses it
    if (found) *found = Handle{made, e.serial, epoch_};
    return image_of(e);
}

}  // namespace fz::front
