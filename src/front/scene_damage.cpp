// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What changed between two frames: the areas to repaint, merged into few rectangles.
#include <algorithm>

#include "front/scene_draw.h"

namespace fz::front {

std::vector<SDL_Rect> SceneRenderer::damage() const {
    if (!have_before_) return {SDL_Rect{0, 0, before_w_, before_h_}};
    // An item whose look (which includes where it is) appears in both frames painted the
    // same pixels; every other item, old or new, marks its area for repainting. The stretches
    // taken unchanged from the last layout are such items, on both sides, and are passed
    // over. The other old looks go into a small open-addressing table with their counts, the
    // new ones take them out again: one pass over each list, no sorting of items, nothing
    // allocated once warm.

    // Calls `f` on each item of `list` outside the spans, which are in list order.
    auto outside = [](const std::vector<DrawItem>& list, const std::vector<Span>& spans, auto&& f) {
        size_t i = 0;
        for (const Span& s : spans) {
            for (; i < s.first; ++i) f(list[i]);
            i = std::max<size_t>(i, size_t{s.first} + s.count);
        }
        for (; i < list.size(); ++i) f(list[i]);
    };
    // The spans taken from before_ come in the order of the walk, which a reordered parent
    // may have made other than theirs in the list.
    taken_sorted_.assign(taken_before_.begin(), taken_before_.end());
    std::sort(taken_sorted_.begin(), taken_sorted_.end(),
              [](const Span& a, const Span& b) { return a.first < b.first; });
    size_t taken = 0;
    for (const Span& s : taken_now_) taken += s.count;
    taken = std::min(taken, before_.size());
    size_t cap = 64;
    while (cap < (before_.size() - taken) * 2) cap <<= 1;
    auto& table = looks_;
    table.assign(cap, LookCount{0, 0});
    auto find = [&table, cap](uint64_t look) -> LookCount& {
        look |= 1;  // 0 marks an empty slot
        size_t i = static_cast<size_t>(look ^ (look >> 29)) & (cap - 1);
        while (table[i].look != 0 && table[i].look != look) i = (i + 1) & (cap - 1);
        return table[i];
    };
    outside(before_, taken_sorted_, [&](const DrawItem& s) {
        LookCount& slot = find(s.look);
        slot.look = s.look | 1;
        ++slot.count;
    });
    std::vector<SDL_Rect> out;
    outside(items_, taken_now_, [&](const DrawItem& it) {
        LookCount& slot = find(it.look);
        if (slot.count > 0)
            --slot.count;
        else
            out.push_back(it.bounds);
    });
    outside(before_, taken_sorted_, [&](const DrawItem& s) {
        LookCount& slot = find(s.look);
        if (slot.count > 0) {
            --slot.count;
            out.push_back(s.bounds);
        }
    });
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
