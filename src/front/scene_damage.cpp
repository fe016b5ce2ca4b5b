// What changed between two frames: the areas to repaint, merged into few rectangles.
#include <algorithm>

#include "front/scene_draw.h"

namespace fz::front {

std::vector<SDL_Rect> SceneRenderer::damage() const {
    if (!have_before_) return {SDL_Rect{0, 0, before_w_, before_h_}};
    // An item whose look (which includes where it is) appears in both frames painted the
    // same pixels; every other item, old or new, marks its area for repainting. The old
    // looks go into a small open-addressing table with their counts, the new ones take
    // them out again: one pass over each list, no sorting, nothing allocated once warm.
    size_t cap = 64;
    while (cap < before_.size() * 2) cap <<= 1;
    auto& table = looks_;
    table.assign(cap, LookCount{0, 0});
    auto find = [&table, cap](uint64_t look) -> LookCount& {
        look |= 1;  // 0 marks an empty slot
        size_t i = static_cast<size_t>(look ^ (look >> 29)) & (cap - 1);
        while (table[i].look != 0 && table[i].look != look) i = (i + 1) & (cap - 1);
        return table[i];
    };
    for (const DrawItem& s : before_) {
        LookCount& slot = find(s.look);
        slot.look = s.look | 1;
        ++slot.count;
    }
    std::vector<SDL_Rect> out;
    for (const DrawItem& it : items_) {
        LookCount& slot = find(it.look);
        if (slot.count > 0)
            --slot.count;
        else
            out.push_back(it.bounds);
    }
    for (const DrawItem& s : before_) {
        LookCount& slot = find(s.look);
        if (slot.count > 0) {
            --slot.count;
            out.push_back(s.bounds);
        }
    }
    SDL_Rect screen{0, 0, before_w_, before_h_};
    for (SDL_Rect& r : out) SDL_IntersectRect(&r, &screen, &r);
    std::erase_if(out, [](const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; });
    return merge_damage(std::move(out));
}

std::vector<SDL_Rect> merge_damage(std::vector<SDL_Rect> rects, int max_rects) {
    auto area = [](const SDL_Rect& r) { return static_cast<long>(r.w) * r.h; };
    // Merge two rectangles when their bounding box wastes little beyond what they cover.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects.size() && !merged; ++j) {
                SDL_Rect u;
                SDL_UnionRect(&rects[i], &rects[j], &u);
                if (area(u) <= (area(rects[i]) + area(rects[j])) * 5 / 4 + 64 * 64) {
                    rects[i] = u;
                    rects.erase(rects.begin() + static_cast<long>(j));
                    merged = true;
                }
            }
    }
    if (static_cast<int>(rects.size()) > max_rects) {
        SDL_Rect u = rects.front();
        for (const SDL_Rect& r : rects) SDL_UnionRect(&u, &r, &u);
        rects = {u};
    }
    return rects;
}

}  // namespace fz::front
