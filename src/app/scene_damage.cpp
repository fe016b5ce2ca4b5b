// What changed between two frames: the areas to repaint, merged into few rectangles.
#include <algorithm>

#include "app/scene_draw.h"

namespace fz::app {

std::vector<SDL_Rect> SceneRenderer::damage() const {
    if (!have_before_) return {SDL_Rect{0, 0, before_w_, before_h_}};
    // An item whose look (which includes where it is) appears in both frames painted the
    // same pixels; every other item, old or new, marks its area for repainting. Both lists
    // sorted by look, one walk pairs them off.
    auto& then = then_sorted_;
    auto& now = now_sorted_;
    then.clear();
    now.clear();
    for (const Seen& s : before_) then.push_back(s);
    for (const DrawItem& it : items_) now.push_back(Seen{it.look, it.bounds});
    auto by_look = [](const Seen& a, const Seen& b) { return a.look < b.look; };
    std::sort(then.begin(), then.end(), by_look);
    std::sort(now.begin(), now.end(), by_look);
    std::vector<SDL_Rect> out;
    size_t i = 0, j = 0;
    while (i < then.size() || j < now.size()) {
        if (j == now.size() || (i < then.size() && then[i].look < now[j].look)) {
            out.push_back(then[i++].bounds);
        } else if (i == then.size() || now[j].look < then[i].look) {
            out.push_back(now[j++].bounds);
        } else {
            ++i;
            ++j;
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

}  // namespace fz::app
