// The text texture cache.
#include "front/text_cache.h"

#include <functional>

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
    mix((static_cast<size_t>(k.color.r) << 24) | (static_cast<size_t>(k.color.g) << 16) |
        (static_cast<size_t>(k.color.b) << 8) | k.color.a);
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
    index_.clear();
    bytes_ = 0;
}

void TextCache::evict() {
    // The oldest entries go first; none that this frame uses (they are all newer than any
    // entry the frame has not touched, so the search stops at the first one).
    while (entries_.size() > 1 && (entries_.size() > max_entries_ || bytes_ > max_bytes_)) {
        Entry& old = entries_.back();
        if (old.frame == frame_) break;
        if (old.image.texture) SDL_DestroyTexture(old.image.texture);
        bytes_ -= old.bytes;
        index_.erase(old.key);
        entries_.pop_back();
    }
}

const TextImage* TextCache::get(const TextKey& key) {
    if (key.text.empty() || key.px <= 0) return nullptr;
    if (auto it = index_.find(key); it != index_.end()) {
        ++hits;
        it->second->frame = frame_;
        entries_.splice(entries_.begin(), entries_, it->second);
        return it->second->image.texture ? &it->second->image : nullptr;
    }
    ++renders;
    TTF_Font* font = fonts_.get(key.px, key.bold, key.outline);
    static constexpr int kAlign[3] = {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER,
                                      TTF_WRAPPED_ALIGN_RIGHT};
    TTF_SetFontWrappedAlign(font, kAlign[key.align < 0 || key.align > 2 ? 0 : key.align]);
    std::string shown = fonts_.drawable(std::string(key.text));
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, shown.c_str(), key.color,
                                                          static_cast<Uint32>(key.wrap));
    // Built in place: the stored key views the entry's own copy of the text.
    entries_.emplace_front();
    Entry& e = entries_.front();
    e.text = std::string(key.text);
    e.key = key;
    e.key.text = e.text;
    e.frame = frame_;
    if (surface) {
        e.image.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        e.image.w = surface->w;
        e.image.h = surface->h;
        SDL_FreeSurface(surface);
        if (e.image.texture) SDL_SetTextureBlendMode(e.image.texture, SDL_BLENDMODE_BLEND);
        e.bytes = static_cast<size_t>(e.image.w) * static_cast<size_t>(e.image.h) * 4;
    }
    // A text that cannot be drawn (all spaces, say) is remembered too, so it is not retried
    // every frame.
    if (!e.image.texture) platform::log_warning("cannot draw text: {}", TTF_GetError());
    index_.emplace(e.key, entries_.begin());
    bytes_ += e.bytes;
    evict();
    auto& front = entries_.front();
    return front.image.texture ? &front.image : nullptr;
}

}  // namespace fz::front
