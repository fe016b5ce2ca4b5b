// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Laying out the scene graph as a display list, and painting it (all of it, or only inside
// a clip).
#include "front/scene_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "front/hasher.h"

namespace fz::front {

namespace {
constexpr float kFrameCorner = 14;  // design units; matches the rounded panels they outline
constexpr SDL_Color kLetterbox{8, 9, 12, 255};

Uint8 channel(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_Color to_sdl(ui::Color c, float alpha) {
    return SDL_Color{channel(c.r), channel(c.g), channel(c.b), channel(c.a * alpha)};
}

float luminance(ui::Color c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

bool same(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Does this layer paint the whole design area with an opaque rectangle (at full opacity)?
bool opaque_cover(const ui::Node& layer) {
    return layer.active_self() && (!layer.group() || layer.group()->alpha >= 1) && layer.image() &&
           layer.image()->shape == ui::Shape::rect && layer.image()->color.a >= 1 &&
           layer.pos().x == 0 && layer.pos().y == 0 && layer.scale().x == 1 &&
           layer.scale().y == 1 && layer.w() >= layout::kDesignW && layer.h() >= layout::kDesignH;
}

bool plain_root(const ui::Node& root) {
    return !root.group() && root.pos().x == 0 && root.pos().y == 0 && root.scale().x == 1 &&
           root.scale().y == 1;
}
}  // namespace

size_t first_visible_layer(const ui::Node& root) {
    if (!plain_root(root)) return 0;
    // The last layer that covers everything hides every layer before it (the opening panel
    // hides the whole game under it).
    for (size_t i = root.children().size(); i-- > 0;)
        if (opaque_cover(*root.children()[i])) return i;
    return 0;
}

namespace {
bool covers_design(const ui::Node& root) {
    return plain_root(root) && !root.children().empty() &&
           opaque_cover(*root.children()[first_visible_layer(root)]);
}
}  // namespace

bool is_floating(const ui::Node& n) {
    if (!n.label() || !n.may_float()) return false;
    // Only the floating-text behaviour floats a label (it says so): no cast needed.
    for (auto& b : n.behaviours())
        if (b->floats && !b->removed) return true;
    return false;
}

namespace {
// Every line of a node: a walk reads its transform and hierarchy, the flags at the ends of
// its image and its label, and their contents where it has them.
void prefetch_node(const ui::Node* n) {
    const char* at = reinterpret_cast<const char*>(n);
    for (size_t line = 0; line < sizeof(ui::Node); line += 64) __builtin_prefetch(at + line);
}
}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, FontSet& fonts, SDL_Surface* target)
    : r_(renderer),
      fonts_(fonts),
      texts_(renderer, fonts),
      shapes_(renderer, target),
      art_(renderer,
           target ? target->format->format : static_cast<Uint32>(SDL_PIXELFORMAT_UNKNOWN)) {}

void SceneRenderer::forget_textures() {
    texts_.clear();
    shapes_.clear();
    art_.clear();
    items_.clear();
    before_.clear();
    taken_before_.clear();
    taken_now_.clear();
    have_before_ = false;
}

void SceneRenderer::draw(ui::Node& root, int out_w, int out_h) {
    layout(root, out_w, out_h);
    paint(nullptr);
}

void SceneRenderer::push_item(DrawItem& it) {
    if (item_clip_ >= 0) {
        const SDL_Rect& c = clips_[static_cast<size_t>(item_clip_)];
        if (!SDL_IntersectRect(&it.bounds, &c, &it.bounds)) return;
        it.clipped = true;
        it.clip = c;
        // The same thing under another clip paints other pixels.
        Hasher h;
        h.pod(it.look);
        h.pod(c);
        it.look = h.h;
    }
    items_.push_back(it);
}

void SceneRenderer::add_fill(SDL_Rect r, SDL_Color c) {
    if (r.w <= 0 || r.h <= 0) return;
    DrawItem it;
    it.kind = DrawItem::Kind::fill;
    it.bounds = r;
    it.box = PxRect{static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.x + r.w),
                    static_cast<float>(r.y + r.h)};
    it.color = c;
    Hasher h;
    h.pod(it.kind);
    h.pod(r);
    h.pod(c);
    it.look = h.h;
    items_.push_back(it);
}

void SceneRenderer::layout(ui::Node& root, int out_w, int out_h) {
    before_.swap(items_);
    have_before_ = !before_.empty() && before_w_ == out_w && before_h_ == out_h;
    before_w_ = out_w;
    before_h_ = out_h;
    items_.clear();
    taken_before_.clear();
    taken_now_.clear();
    clips_.clear();
    last_clip_ = -1;
    item_clip_ = -1;
    texts_.begin_frame();
    art_.begin_frame();
    view_ = Viewport::fit(out_w, out_h);
    last = {};
    // What the last layout made still holds for a subtree that did not change since, while
    // the output, the drawings and the switches stay as they were.
    const uint64_t sealed = ui::seal_changes();
    reusing_ = reuse_unchanged && !record && have_before_ && art_.epoch() == art_epoch_ &&
               pictures == pictures_before_ && bake_floating == bake_before_;
    sealed_before_ = sealed_;
    sealed_ = sealed;
    art_epoch_ = art_.epoch();
    pictures_before_ = pictures;
    bake_before_ = bake_floating;
    pure_ = true;
    if (covers_design(root)) {
        // The first layer paints every pixel of the design area: only the bars need paint.
        int x0 = round_px(view_.px(-layout::kDesignW / 2));
        int x1 = round_px(view_.px(layout::kDesignW / 2));
        int y0 = round_px(view_.py(layout::kDesignH / 2));
        int y1 = round_px(view_.py(-layout::kDesignH / 2));
        add_fill({0, 0, out_w, y0}, kLetterbox);
        add_fill({0, y1, out_w, out_h - y1}, kLetterbox);
        add_fill({0, y0, x0, y1 - y0}, kLetterbox);
        add_fill({x1, y0, out_w - x1, y1 - y0}, kLetterbox);
    } else {
        add_fill({0, 0, out_w, out_h}, kLetterbox);
    }
    if (!root.active_self()) return;
    Xform top;
    top.alpha = root.group() ? root.group()->alpha : 1.0f;
    // Each child of the root is a layer (the screen, then each panel); floating numbers are
    // laid out once their layer is done, so no later card of the same layer covers them.
    std::vector<Deferred> deferred;
    for (size_t i = first_visible_layer(root); i < root.children().size(); ++i) {
        ui::Node& layer = *root.children()[i];
        // A layer's floating labels keep to its own panels: the messages, a layer of their
        // own over the whole screen, are clipped by none.
        last_clip_ = -1;
        deferred.clear();
        walk(layer, top, &deferred, false);
        for (size_t i = 0; i < deferred.size(); ++i)
            walk(*deferred[i].node, deferred[i].parent, nullptr, false);
    }
}

bool SceneRenderer::reuse(const ui::Node& n, Made& made, const Xform& parent) {
    if (made.seen != sealed_before_ || !made.pure || n.change_stamp() > made.seen ||
        !made.parent.same_place(parent))
        return false;
    if (made.outlines_parent && n.parent() && n.parent()->own_change_stamp() > made.seen)
        return false;
    const DrawItem* from = before_.data() + made.first;
    // Its texts stay in the cache for this frame, as a walk's lookups would keep them.
    for (size_t i = 0; i < made.count; ++i)
        if (from[i].kind == DrawItem::Kind::text && !texts_.keep(from[i].text, from[i].image))
            return false;
    made.seen = sealed_;
    if (made.count > 0) {
        taken_before_.push_back({made.first, made.count});
        taken_now_.push_back({static_cast<uint32_t>(items_.size()), made.count});
    }
    made.first = static_cast<uint32_t>(items_.size());
    items_.insert(items_.end(), from, from + made.count);
    last.images += static_cast<int>(made.images);
    last.labels += static_cast<int>(made.labels);
    ++last.reused;
    return true;
}

bool SceneRenderer::walk(ui::Node& n, const Xform& parent, std::vector<Deferred>* defer,
                         bool pictured) {
    if (!n.active_self()) return false;
    // A drawing of the parent or of an earlier sibling replaces this shape.
    if (pictured && n.image() && n.image()->stand_in) return false;
    if (reusing_) {
        Made& made = made_of(n);
        if (reuse(n, made, parent)) return made.mine;
    }
    const size_t first = items_.size();
    const Counts counted = last;
    const bool outer_pure = pure_;
    pure_ = true;
    const bool mine = walk_node(n, parent, defer);
    if (!record) {
        // The tables may have grown (or started again) during the walk.
        Made& made = made_of(n);
        made.seen = sealed_;
        made.parent = parent;
        made.first = static_cast<uint32_t>(first);
        made.count = static_cast<uint32_t>(items_.size() - first);
        made.images = static_cast<uint32_t>(last.images - counted.images);
        made.labels = static_cast<uint32_t>(last.labels - counted.labels);
        made.mine = mine;
        made.pure = pure_;
        made.outlines_parent = n.image() && n.image()->shape == ui::Shape::frame;
    }
    pure_ = outer_pure && pure_;
    return mine;
}

bool SceneRenderer::walk_node(ui::Node& n, const Xform& parent, std::vector<Deferred>* defer) {
    ++last.walked;
    Xform me;
    me.x = parent.x + n.pos().x * parent.sx;
    me.y = parent.y + n.pos().y * parent.sy;
    me.sx = parent.sx * n.scale().x;
    me.sy = parent.sy * n.scale().y;
    me.alpha = parent.alpha * (n.group() ? n.group()->alpha : 1.0f);
    me.floating = parent.floating;
    me.clip = parent.clip;
    if (me.alpha <= 0) return false;
    if (defer && is_floating(n)) {
        defer->push_back(Deferred{&n, parent});
        pure_ = false;
        return false;
    }
    if (n.clips_floating()) {
        pure_ = false;  // the clipping panels are counted, and the last one is remembered
        float w = n.w() * std::abs(me.sx), h = n.h() * std::abs(me.sy);
        int x0 = round_px(view_.px(me.x - w / 2));
        int y0 = round_px(view_.py(me.y + h / 2));
        int x1 = round_px(view_.px(me.x + w / 2));
        int y1 = round_px(view_.py(me.y - h / 2));
        clips_.push_back(SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
        me.clip = last_clip_ = static_cast<int>(clips_.size()) - 1;
    }
    if (!me.floating && is_floating(n)) {
        me.floating = true;
        if (me.clip < 0) me.clip = last_clip_;
    }
    item_clip_ = me.floating ? me.clip : -1;
    // Floating labels take the clip of whatever panel came before them; a behaviour may
    // rewrite a mesh differently every frame.
    if (me.floating || (n.label() && n.may_modify_mesh())) pure_ = false;
    bool mine = n.image() && add_image(n, me, parent);
    if (n.label()) add_label(n, me);
    bool shown = mine;
    // Between frames the nodes leave the caches: ask for every child's lines at once, so
    // their fetches overlap instead of coming one after the other.
    for (auto& c : n.children()) prefetch_node(c.get());
    for (auto& c : n.children()) shown |= walk(*c, me, defer, shown);
    return mine;
}

bool SceneRenderer::add_picture(const ui::Node& n, const DrawItem& shape) {
    // Whole pixels: a drawing made at this size is copied, not resampled.
    int x0 = round_px(shape.box.x0), y0 = round_px(shape.box.y0);
    int w = round_px(shape.box.x1) - x0, h = round_px(shape.box.y1) - y0;
    Pictured& known = memo_of(n).picture;
    if (known.epoch != art_.epoch() || known.w != w || known.h != h ||
        known.sprite != n.image()->sprite) {
        known.picture = art_.get(n.image()->sprite, w, h);
        known.sprite = n.image()->sprite;
        known.w = w;
        known.h = h;
        known.epoch = art_.epoch();
    }
    const ArtShelf::Picture* pic = known.picture;
    if (!pic) return false;
    DrawItem it;
    it.kind = DrawItem::Kind::picture;
    it.picture = pic;
    it.solid = pic->opaque;
    it.fade = shape.fade;
    it.color = SDL_Color{255, 255, 255, 255};
    // A picture a pixel or two off its box keeps its own size, centred on it.
    x0 += (w - pic->w) / 2;
    y0 += (h - pic->h) / 2;
    it.bounds = SDL_Rect{x0, y0, pic->w, pic->h};
    it.box = PxRect{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x0 + pic->w),
                    static_cast<float>(y0 + pic->h)};
    if (it.bounds.w <= 0 || it.bounds.h <= 0) return false;
    Hasher hs;
    hs.pod(it.kind);
    hs.pod(it.picture);
    hs.pod(it.bounds);
    hs.pod(it.fade);
    it.look = hs.h;
    push_item(it);
    ++last.images;
    return true;
}

bool SceneRenderer::add_image(const ui::Node& n, const Xform& me, const Xform& parent) {
    const ui::Image& img = *n.image();
    bool drawing = pictures && !img.sprite.empty();
    if ((img.shape == ui::Shape::none && !drawing) || img.color.a <= 0) return false;
    float w = n.w() * std::abs(me.sx), h = n.h() * std::abs(me.sy);
    if (w <= 0 || h <= 0) return false;
    float cx = me.x;
    // A bar keeps its left edge where it would be at full width and grows to the right.
    if (img.left_pivot) cx = me.x - n.w() * std::abs(parent.sx) / 2 + w / 2;
    DrawItem it;
    it.box = PxRect{view_.px(cx - w / 2), view_.py(me.y + h / 2), view_.px(cx + w / 2),
                    view_.py(me.y - h / 2)};
    it.color = to_sdl(img.color, 1);
    it.fade = channel(me.alpha);
    if (it.color.a == 0 || it.fade == 0) return false;
    if (drawing && add_picture(n, it)) {
        if (record)
            record->push_back(DrawnPart{&n, false, it.box.x0, it.box.y0, it.box.x1 - it.box.x0,
                                        it.box.y1 - it.box.y0, 0});
        return true;
    }
    float unit = view_.scale * std::min(std::abs(me.sx), std::abs(me.sy));
    switch (img.shape) {
        case ui::Shape::rect:
            it.kind = DrawItem::Kind::fill;
            break;
        case ui::Shape::rounded:
            it.kind = DrawItem::Kind::rounded;
            it.radius = img.radius * unit;
            break;
        case ui::Shape::circle:
            it.kind = DrawItem::Kind::circle;
            break;
        case ui::Shape::frame: {
            it.kind = DrawItem::Kind::frame;
            // A frame the size of its rounded parent outlines it: it takes the parent's corners.
            float corner = kFrameCorner;
            const ui::Node* p = n.parent();
            if (p && p->image() && p->image()->shape == ui::Shape::rounded &&
                std::abs(p->w() - n.w()) < 1 && std::abs(p->h() - n.h()) < 1)
                corner = p->image()->radius;
            it.radius = corner * unit;
            it.width = std::max(1.0f, img.radius * unit);
            break;
        }
        case ui::Shape::none:
            return false;
    }
    int x0 = static_cast<int>(std::floor(it.box.x0)) - 1,
        y0 = static_cast<int>(std::floor(it.box.y0)) - 1;
    int x1 = static_cast<int>(std::ceil(it.box.x1)) + 1,
        y1 = static_cast<int>(std::ceil(it.box.y1)) + 1;
    it.bounds = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    Hasher hs;
    hs.pod(it.kind);
    hs.pod(it.box);
    hs.pod(it.color);
    hs.pod(it.fade);
    hs.pod(it.radius);
    hs.pod(it.width);
    it.look = hs.h;
    if (record)
        record->push_back(DrawnPart{&n, false, it.box.x0, it.box.y0, it.box.x1 - it.box.x0,
                                    it.box.y1 - it.box.y0, 0});
    push_item(it);
    ++last.images;
    return false;
}

void SceneRenderer::add_text_at(const TextImage* t, float x, float y, Uint8 fade, uint64_t look) {
    const float w = static_cast<float>(t->w), h = static_cast<float>(t->h);
    const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
    const float qx[4] = {x, x + w, x + w, x}, qy[4] = {y, y, y + h, y + h};
    SDL_Vertex q[4];
    for (int i = 0; i < 4; ++i)
        q[i] = SDL_Vertex{{qx[i], qy[i]}, {255, 255, 255, fade}, {u[i], v[i]}};
    add_text(t, q, look);
}

void SceneRenderer::add_text(const TextImage* t, const SDL_Vertex (&quad)[4], uint64_t look,
                             const TextCache::Handle* kept) {
    DrawItem it;
    it.kind = DrawItem::Kind::text;
    it.image = t;
    if (kept)
        it.text = *kept;
    else
        pure_ = false;
    // Whole pixels, the image's own size, one white colour: a straight copy with a fade.
    const float w = static_cast<float>(t->w), h = static_cast<float>(t->h);
    const SDL_FPoint p0 = quad[0].position;
    const bool one_to_one = p0.x == std::floor(p0.x) && p0.y == std::floor(p0.y) &&
                            quad[1].position.x == p0.x + w && quad[1].position.y == p0.y &&
                            quad[2].position.x == p0.x + w && quad[2].position.y == p0.y + h &&
                            quad[3].position.x == p0.x && quad[3].position.y == p0.y + h;
    it.plain = one_to_one;
    for (const SDL_Vertex& q : quad)
        it.plain &= q.color.r == 255 && q.color.g == 255 && q.color.b == 255 &&
                    q.color.a == quad[0].color.a;
    it.tinted = one_to_one && !it.plain && same(quad[0].color, quad[1].color) &&
                same(quad[2].color, quad[3].color);
    it.fade = quad[0].color.a;
    float x0 = quad[0].position.x, x1 = x0, y0 = quad[0].position.y, y1 = y0;
    for (const SDL_Vertex& v : quad) {
        it.quad[&v - quad] = v;
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
    }
    int ix0 = static_cast<int>(std::floor(x0)) - 1, iy0 = static_cast<int>(std::floor(y0)) - 1;
    it.bounds = SDL_Rect{ix0, iy0, static_cast<int>(std::ceil(x1)) + 1 - ix0,
                         static_cast<int>(std::ceil(y1)) + 1 - iy0};
    Hasher hs;
    hs.pod(look);
    for (const SDL_Vertex& v : quad) {
        hs.pod(v.position);
        hs.pod(v.color);
    }
    it.look = hs.h;
    push_item(it);
}

const TextImage* SceneRenderer::fitted_text(const ui::Label& l, float box_w, float box_h, int px,
                                            int floor_px, int wrap, SDL_Color color, int& used_px,
                                            std::string_view& shown, TextCache::Handle* found) {
    shown = l.text;
    TextKey key{shown, px, l.bold, wrap, static_cast<int>(l.align), 0, color};
    const TextImage* t = texts_.get(key, found);
    used_px = px;
    auto too_wide = [&](const TextImage* img) {
        return !l.wrap && box_w > 0 && static_cast<float>(img->w) > box_w + 1;
    };
    // A text too long for its box is set smaller instead of spilling over its neighbours.
    for (int tries = 0; t && tries < 4; ++tries) {
        float over = 1;
        if (too_wide(t)) over = box_w / static_cast<float>(t->w);
        if (l.wrap && box_h > 0 && static_cast<float>(t->h) > box_h + 1)
            over = std::sqrt(box_h / static_cast<float>(t->h));
        if (over >= 1) break;
        int smaller = std::min(key.px - 1, static_cast<int>(static_cast<float>(key.px) * over));
        smaller = std::max(smaller, floor_px);
        if (smaller < 6 || smaller >= key.px) break;
        key.px = smaller;
        t = texts_.get(key, found);
        used_px = smaller;
    }
    // At its smallest and still too wide: the same numbers in a narrower form, on the one
    // line the card leaves under its face; only when none fits, two lines, the break after
    // the '/' ("11900.0/" over "11900.0"), never a cut.
    size_t slash = l.text.find('/');
    if (t && l.min_size > 0 && too_wide(t) && slash != std::string::npos &&
        slash + 1 < l.text.size()) {
        std::string narrowest = l.text;
        for (int step : {1, 2}) {
            std::string narrow = narrower_numbers(l.text, step);
            if (narrow == narrowest) continue;
            narrowest = std::move(narrow);
            broken_ = narrowest;
            key.text = broken_;
            TextCache::Handle narrow_found;
            if (const TextImage* n = texts_.get(key, &narrow_found)) {
                t = n;
                shown = key.text;
                if (found) *found = narrow_found;
                if (!too_wide(t)) return t;
            }
        }
        slash = narrowest.find('/');
        broken_ = narrowest.substr(0, slash + 1) + "\n" + narrowest.substr(slash + 1);
        key.text = broken_;
        TextCache::Handle two_found;
        if (const TextImage* two = texts_.get(key, &two_found)) {
            t = two;
            shown = key.text;
            if (found) *found = two_found;
        }
    }
    return t;
}

std::string narrower_numbers(std::string_view text, int step) {
    std::string out;
    size_t i = 0;
    auto digit = [&](size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
    while (i < text.size()) {
        if (!digit(i)) {
            out += text[i++];
            continue;
        }
        size_t end = i;
        while (digit(end)) ++end;
        const std::string_view whole = text.substr(i, end - i);
        std::string_view fraction;
        if (end + 1 < text.size() && text[end] == '.' && digit(end + 1)) {
            size_t f = end + 1;
            while (digit(f)) ++f;
            fraction = text.substr(end + 1, f - end - 1);
            end = f;
        }
        if (step >= 2 && whole.size() >= 5) {
            // Four figures at most: "1.2万", "14.5万", "145万", "9999万", then the same in 亿.
            double v = 0;
            for (char c : whole) v = v * 10 + (c - '0');
            bool yi = whole.size() >= 9;
            double in_unit = v / (yi ? 1e8 : 1e4);
            if (!yi && std::round(in_unit) >= 1e4) {
                yi = true;
                in_unit = v / 1e8;
            }
            char buf[32];
            if (std::round(in_unit * 10) < 1000)
                std::snprintf(buf, sizeof buf, "%.1f", std::round(in_unit * 10) / 10);
            else
                std::snprintf(buf, sizeof buf, "%.0f", std::round(in_unit));
            std::string n = buf;
            if (n.ends_with(".0")) n.resize(n.size() - 2);
            out += n + (yi ? "亿" : "万");
        } else {
            out += whole;
            if (fraction.find_first_not_of('0') != std::string_view::npos)
                out += "." + std::string(fraction);
        }
        i = end;
    }
    return out;
}

uint32_t SceneRenderer::slot_of(const ui::Node& n) {
    static_assert(sizeof(Made) == 64, "a node's memo of its items is one cache line");
    if (n.draw_slot == 0 || n.draw_slot >= made_.size() || made_[n.draw_slot].owner != &n) {
        // Nodes come and go (a pool of numbers stays); a table grown past any screen's
        // starts again, and every node then takes a new slot.
        if (made_.size() > 4096 || made_.empty()) {
            made_.assign(1, Made{});
            memos_.assign(1, Memo{});
        }
        n.draw_slot = static_cast<uint32_t>(made_.size());
        made_.emplace_back().owner = &n;
        memos_.emplace_back();
    }
    return n.draw_slot;
}

SceneRenderer::Fitted* SceneRenderer::fitted(const ui::Node& n, float box_w, float box_h, int px,
                                             int floor_px, int wrap, SDL_Color color,
                                             const TextImage*& image) {
    const ui::Label& l = *n.label();
    Fitted& f = memo_of(n).text;
    const bool same_input =
        f.text == l.text && f.colour == l.color && f.px == px && f.floor_px == floor_px &&
        f.wrap == wrap && f.align == static_cast<int>(l.align) && f.box_w == box_w &&
        f.box_h == box_h && f.min_size == l.min_size && f.bold == l.bold && f.wraps == l.wrap;
    if (same_input && texts_.again(f.image, image)) return image ? &f : nullptr;
    f = Fitted{};
    std::string_view shown;
    image = fitted_text(l, box_w, box_h, px, floor_px, wrap, color, f.used_px, shown, &f.image);
    f.text = l.text;
    f.colour = l.color;
    f.px = px;
    f.floor_px = floor_px;
    f.wrap = wrap;
    f.align = static_cast<int>(l.align);
    f.box_w = box_w;
    f.box_h = box_h;
    f.min_size = l.min_size;
    f.bold = l.bold;
    f.wraps = l.wrap;
    f.broken = shown.data() != l.text.data();
    if (f.broken) f.two_lines = std::string(shown);
    f.look =
        TextKeyHash{}(TextKey{f.broken ? std::string_view(f.two_lines) : std::string_view(f.text),
                              f.used_px, l.bold, wrap, f.align, 0, color});
    return image ? &f : nullptr;
}

struct SceneRenderer::LabelBlock {
    std::string_view shown;  // the text as set (on two lines, when broken)
    int used_px = 0, wrap = 0;
    SDL_Color color{};
    Uint8 fade = 0;
    float cx = 0, cy = 0;                      // the node's centre
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;      // the glyphs' block, on whole pixels
    float rx0 = 0, ry0 = 0, rx1 = 0, ry1 = 0;  // what it covers, its outline included
    bool recoloured = false, moved = false;    // by the label's behaviours

    void cover(const TextImage* img, float ix, float iy) {
        rx0 = std::min(rx0, ix);
        ry0 = std::min(ry0, iy);
        rx1 = std::max(rx1, ix + static_cast<float>(img->w));
        ry1 = std::max(ry1, iy + static_cast<float>(img->h));
    }
};

void SceneRenderer::add_label(ui::Node& n, const Xform& me) {
    const ui::Label& l = *n.label();
    if (l.text.empty()) return;
    int px = round_px(l.font_size * view_.scale * std::abs(me.sy));
    if (px < 4) return;
    px = std::min(px, 512);
    float box_w = n.w() * std::abs(me.sx) * view_.scale;
    float box_h = n.h() * std::abs(me.sy) * view_.scale;
    LabelBlock b;
    b.wrap = l.wrap && box_w >= 8 ? static_cast<int>(box_w) : 0;
    b.color = to_sdl(l.color, 1);
    b.fade = channel(me.alpha);
    int floor_px = l.min_size > 0 ? round_px(l.min_size * view_.scale * std::abs(me.sy)) : 6;
    const TextImage* t = nullptr;
    Fitted* fit = fitted(n, box_w, box_h, px, floor_px, b.wrap, b.color, t);
    if (!fit) return;
    b.used_px = fit->used_px;
    b.shown = fit->broken ? fit->two_lines : fit->text;

    // Place the block in its box (pixels), snapped to whole pixels so glyphs stay sharp.
    b.cx = view_.px(me.x);
    b.cy = view_.py(me.y);
    float x0 = b.cx - static_cast<float>(t->w) / 2;
    if (box_w > 0 && l.align == ui::Align::left) x0 = b.cx - box_w / 2;
    if (box_w > 0 && l.align == ui::Align::right) x0 = b.cx + box_w / 2 - static_cast<float>(t->w);
    b.x0 = std::round(x0);
    b.y0 = std::round(b.cy - static_cast<float>(t->h) / 2);
    if (l.bottom && box_h > 0) b.y0 = std::round(b.cy + box_h / 2 - static_cast<float>(t->h));
    b.x1 = b.x0 + static_cast<float>(t->w);
    b.y1 = b.y0 + static_cast<float>(t->h);
    b.rx0 = b.x0, b.ry0 = b.y0, b.rx1 = b.x1, b.ry1 = b.y1;

    if (!shape_label_mesh(n, b)) return;
    if (!me.floating || !add_label_ring(n, *fit, t, b)) add_label_glyphs(n, *fit, t, b);
}

bool SceneRenderer::shape_label_mesh(ui::Node& n, LabelBlock& b) {
    // The quad goes through the label's behaviours in the node's own frame (y up, origin at
    // the node's centre), the way a gradient expects its vertices; label colour first.
    std::vector<ui::Vertex>& mesh = mesh_;
    mesh.assign(4, ui::Vertex{});
    const float s = view_.scale;
    const float lx[4] = {(b.x0 - b.cx) / s, (b.x1 - b.cx) / s, (b.x1 - b.cx) / s,
                         (b.x0 - b.cx) / s};
    const float ly[4] = {(b.cy - b.y0) / s, (b.cy - b.y0) / s, (b.cy - b.y1) / s,
                         (b.cy - b.y1) / s};
    const SDL_Color color = b.color;
    for (size_t i = 0; i < 4; ++i)
        mesh[i] = ui::Vertex{lx[i], ly[i], color.r, color.g, color.b, color.a};
    if (n.may_modify_mesh())
        for (auto& beh : n.behaviours())
            if (beh->enabled && beh->awoken && !beh->removed) beh->modify_mesh(mesh);
    if (mesh.size() < 4) return false;

    for (size_t i = 0; i < mesh.size(); ++i) {
        const ui::Vertex& m = mesh[i];
        b.recoloured |= !same(SDL_Color{m.r, m.g, m.b, m.a}, color);
        b.moved |= i >= 4 || m.x != lx[i] || m.y != ly[i];
    }
    return true;
}

bool SceneRenderer::add_label_ring(const ui::Node& n, Fitted& fit, const TextImage* t,
                                   LabelBlock& b) {
    const ui::Label& l = *n.label();
    TextKeyHash key_hash;
    // Floating texts cross cards of every colour: a contrasting ring keeps them legible.
    int ring = std::max(1, b.used_px / 14);
    bool dark = luminance(l.color) < 0.3f;
    SDL_Color oc = dark ? SDL_Color{238, 236, 228, 0} : SDL_Color{12, 10, 8, 0};
    oc.a = channel(l.color.a * 0.85f);
    if (bake_floating && !b.recoloured && !b.moved && oc.a > 0) {
        // The glyphs baked on their ring: one image, one blend.
        const TextImage* baked = nullptr;
        if (!fit.baked_known || !texts_.again(fit.baked, baked)) {
            TextKey bkey{b.shown, b.used_px, l.bold, b.wrap, static_cast<int>(l.align),
                         ring,    b.color,   oc};
            baked = texts_.get(bkey, &fit.baked);
            fit.baked_known = true;
            fit.baked_look = key_hash(bkey);
        }
        if (baked) {
            const float bx = b.x0 - static_cast<float>((baked->w - t->w) / 2),
                        by = b.y0 - static_cast<float>((baked->h - t->h) / 2);
            add_text_at(baked, bx, by, b.fade, fit.baked_look);
            b.cover(baked, bx, by);
            note_label(n, b);
            return true;
        }
    }
    TextKey okey{b.shown, b.used_px, l.bold, b.wrap, static_cast<int>(l.align), ring, oc};
    if (const TextImage* o = texts_.get(okey)) {
        const float ox = b.x0 + static_cast<float>(t->w - o->w) / 2,
                    oy = b.y0 + static_cast<float>(t->h - o->h) / 2;
        add_text_at(o, ox, oy, b.fade, key_hash(okey));
        b.cover(o, ox, oy);
    }
    return false;
}

void SceneRenderer::add_label_glyphs(const ui::Node& n, const Fitted& fit, const TextImage* t,
                                     const LabelBlock& b) {
    const ui::Label& l = *n.label();
    const std::vector<ui::Vertex>& mesh = mesh_;
    const TextImage* img = t;
    uint64_t look = fit.look;
    SDL_Color vc[4];
    if (b.recoloured) {
        // The vertices carry the colour now: white glyphs, tinted by them.
        TextKey wkey{b.shown, b.used_px,           l.bold, b.wrap, static_cast<int>(l.align),
                     0,       {255, 255, 255, 255}};
        const TextImage* w = texts_.get(wkey);
        if (!w) return;
        img = w;
        look = TextKeyHash{}(wkey);
        for (size_t i = 0; i < 4; ++i)
            vc[i] = SDL_Color{mesh[i].r, mesh[i].g, mesh[i].b,
                              static_cast<Uint8>((mesh[i].a * b.fade + 127) / 255)};
    } else {
        for (auto& c : vc) c = SDL_Color{255, 255, 255, b.fade};
    }
    const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
    const float s = view_.scale;
    SDL_Vertex q[4];
    // Unmoved vertices lie on the whole pixels the block was snapped to; taken back from the
    // mesh's frame they could miss them by a rounding error.
    const float px_x[4] = {b.x0, b.x1, b.x1, b.x0}, px_y[4] = {b.y0, b.y0, b.y1, b.y1};
    for (size_t i = 0; i < 4; ++i)
        q[i] = SDL_Vertex{b.moved ? SDL_FPoint{b.cx + mesh[i].x * s, b.cy - mesh[i].y * s}
                                  : SDL_FPoint{px_x[i], px_y[i]},
                          vc[i],
                          {u[i], v[i]}};
    add_text(img, q, look, b.recoloured ? nullptr : &fit.image);
    note_label(n, b);
}

void SceneRenderer::note_label(const ui::Node& n, const LabelBlock& b) {
    if (record)
        record->push_back(
            DrawnPart{&n, true, b.rx0, b.ry0, b.rx1 - b.rx0, b.ry1 - b.ry0, b.used_px});
    ++last.labels;
}

void SceneRenderer::pieces_of(const DrawItem& it) {
    switch (it.kind) {
        case DrawItem::Kind::fill:
            shapes_.rect(it.box, it.color, it.fade, pieces_);
            break;
        case DrawItem::Kind::rounded:
            shapes_.rounded(it.box, it.radius, it.color, it.fade, pieces_);
            break;
        case DrawItem::Kind::circle:
            shapes_.circle(it.box, it.color, it.fade, pieces_);
            break;
        case DrawItem::Kind::frame:
            shapes_.frame(it.box, it.radius, it.width, it.color, it.fade, pieces_);
            break;
        case DrawItem::Kind::text:
            // A text is one piece that never hides anything (its edges are soft).
            pieces_.push_back(Piece{it.bounds, SDL_Color{0, 0, 0, 0}, nullptr, 0});
            break;
        case DrawItem::Kind::picture:
            pieces_.push_back(Piece{it.bounds, it.color, nullptr, it.fade});
            break;
    }
    piece_item_.resize(pieces_.size(), &it);
}

namespace {
// Does the item paint every pixel of `r` opaquely? Then nothing before it shows there.
bool hides(const DrawItem& it, const SDL_Rect& r) {
    if (it.color.a != 255 || it.fade != 255 || it.clipped) return false;
    if (it.kind == DrawItem::Kind::picture && !it.solid) return false;
    int x0 = round_px(it.box.x0), y0 = round_px(it.box.y0);
    int x1 = round_px(it.box.x1), y1 = round_px(it.box.y1);
    auto within = [&r](int a0, int b0, int a1, int b1) {
        return r.x >= a0 && r.y >= b0 && r.x + r.w <= a1 && r.y + r.h <= b1;
    };
    if (it.kind == DrawItem::Kind::fill || it.kind == DrawItem::Kind::picture)
        return within(x0, y0, x1, y1);
    if (it.kind != DrawItem::Kind::rounded) return false;
    int rad = static_cast<int>(std::ceil(it.radius));
    return within(x0 + rad, y0, x1 - rad, y1) || within(x0, y0 + rad, x1, y1 - rad);
}
}  // namespace

namespace {
// Covers smaller than this hide too little to pay for the tests against them.
constexpr int kMinCover = 256;  // pixels
// A piece this large (a background) is cut by its largest covers first, into more parts.
constexpr int64_t kLargePiece = 256 * 256;  // pixels
constexpr size_t kLargePieceParts = 64;

bool inside_any(const SDL_Rect& r, const std::vector<SDL_Rect>& covers) {
    for (const SDL_Rect& c : covers)
        if (r.x >= c.x && r.y >= c.y && r.x + r.w <= c.x + c.w && r.y + r.h <= c.y + c.h)
            return true;
    return false;
}
}  // namespace

void SceneRenderer::paint(const SDL_Rect* clip) {
    SDL_Rect all{0, 0, before_w_, before_h_};
    const SDL_Rect area = clip ? *clip : all;
    shapes_.begin_paint(&area);
    cut_pieces(area);
    find_visible(area);
    paint_visible(area);
}

void SceneRenderer::cut_pieces(const SDL_Rect& area) {
    // Start at the last item that hides the whole area under it: the layers under a card
    // or panel never show through.
    size_t from = 0;
    for (size_t i = items_.size(); i-- > 0;)
        if (hides(items_[i], area)) {
            from = i;
            break;
        }
    pieces_.clear();
    piece_item_.clear();
    for (size_t i = from; i < items_.size(); ++i)
        if (SDL_HasIntersection(&items_[i].bounds, &area)) pieces_of(items_[i]);
}

void SceneRenderer::find_visible(const SDL_Rect& area) {
    // From the front to the back: what an opaque fill in front covers is not painted behind
    // it. Overdraw is most of a frame's cost in the software renderer.
    covers_.clear();
    visible_.clear();
    for (size_t k = pieces_.size(); k-- > 0;) {
        const Piece& p = pieces_[k];
        const DrawItem& item = *piece_item_[k];
        SDL_Rect at;
        if (!SDL_IntersectRect(&p.at, &area, &at)) continue;
        if (item.clipped && !SDL_IntersectRect(&at, &item.clip, &at)) continue;
        const DrawItem* clipped = item.clipped ? &item : nullptr;
        const bool picture = item.kind == DrawItem::Kind::picture;
        if (p.mask || item.kind == DrawItem::Kind::text || (picture && !item.solid)) {
            if (!inside_any(at, covers_)) visible_.push_back(Visible{k, at, clipped});
            continue;
        }
        parts_.clear();
        if (static_cast<int64_t>(at.w) * at.h >= kLargePiece)
            uncovered_largest_first(at, covers_, sorted_covers_, parts_, kLargePieceParts);
        else
            uncovered(at, covers_, parts_);
        for (const SDL_Rect& r : parts_) visible_.push_back(Visible{k, r, clipped});
        bool opaque = picture ? item.fade == 255 : p.opaque();
        if (skip_covered && opaque && at.w * at.h >= kMinCover) covers_.push_back(at);
    }
}

void SceneRenderer::paint_visible(const SDL_Rect& area) {
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderSetClipRect(r_, &area);
    const DrawItem* in_clip = nullptr;  // whose clip the renderer holds now
    for (size_t v = visible_.size(); v-- > 0;) {
        const Visible& vis = visible_[v];
        const Piece& p = pieces_[vis.piece];
        const DrawItem& item = *piece_item_[vis.piece];
        const bool picture = item.kind == DrawItem::Kind::picture;
        const bool text = item.kind == DrawItem::Kind::text;
        bool blended = false;
        if (shapes_.blends()) {
            if (text)
                blended = item.plain || (item.tinted && blend_own);
            else if (picture)
                blended = blend_own;
            else
                blended = p.mask != nullptr && p.pixels != nullptr;
        }
        const bool through_renderer = !blended && (p.mask || text || picture || !shapes_.direct());
        SDL_Rect bound = area;
        if (vis.clipped) SDL_IntersectRect(&area, &vis.clipped->clip, &bound);
        if (through_renderer && vis.clipped != in_clip &&
            !(vis.clipped && in_clip && SDL_RectEquals(&vis.clipped->clip, &in_clip->clip))) {
            SDL_RenderSetClipRect(r_, &bound);
            in_clip = vis.clipped;
        }
        if (text && blended && !item.plain) {
            blend_tinted_text(item, bound);
        } else if (text && blended) {
            // Only the ink is read: the rest of the image is transparent.
            const TextImage& image = *item.image;
            const int x = static_cast<int>(item.quad[0].position.x);
            const int y = static_cast<int>(item.quad[0].position.y);
            const SDL_Rect ink{x + image.ink.x, y + image.ink.y, image.ink.w, image.ink.h};
            SDL_Rect inked;
            if (SDL_IntersectRect(&bound, &ink, &inked))
                shapes_.blend(image.pixels.data(), image.w, image.h, x, y, inked, item.fade);
        } else if (text) {
            if (SDL_Texture* tex = texts_.texture(*item.image))
                SDL_RenderGeometry(r_, tex, item.quad, 4, kQuad, 6);
        } else if (picture) {
            // Only the part left visible.
            SDL_Rect part;
            if (!SDL_IntersectRect(&vis.at, &bound, &part)) continue;
            const ArtShelf::Picture& pic = *item.picture;
            if (blended) {
                const int x = round_px(item.box.x0), y = round_px(item.box.y0);
                if (item.solid && item.fade == 255)
                    shapes_.copy(pic.pixels.data(), pic.w, pic.h, x, y, part);
                else
                    shapes_.blend(pic.pixels.data(), pic.w, pic.h, x, y, part, item.fade);
                continue;
            }
            SDL_Texture* tex = art_.texture(pic);
            if (!tex) continue;
            SDL_RenderSetClipRect(r_, &part);
            in_clip = &item;  // the renderer's clip is this part's now
            SDL_SetTextureAlphaMod(tex, item.fade);
            SDL_SetTextureBlendMode(
                tex, item.solid && item.fade == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_RenderCopy(r_, tex, nullptr, &p.at);
        } else if (p.mask) {
            shapes_.paint(p, bound);
        } else {
            Piece part = p;
            part.at = vis.at;
            shapes_.paint(part, bound);
        }
    }
    SDL_RenderSetClipRect(r_, nullptr);
}

void SceneRenderer::blend_tinted_text(const DrawItem& item, const SDL_Rect& bound) {
    const TextImage& image = *item.image;
    const int x = static_cast<int>(item.quad[0].position.x);
    const int y = static_cast<int>(item.quad[0].position.y);
    const SDL_Rect ink{x + image.ink.x, y + image.ink.y, image.ink.w, image.ink.h};
    const SDL_Color top = item.quad[0].color, bottom = item.quad[3].color;
    SDL_Rect inked;
    if (same(top, bottom)) {
        // One colour: SDL's renderer copies the image 1:1, colour- and alpha-modulated.
        if (SDL_IntersectRect(&bound, &ink, &inked))
            shapes_.blend_tinted(image.pixels.data(), image.w, image.h, x, y, inked, &top, 0);
        return;
    }
    // Two: SDL's renderer draws the quad as two triangles. Each row takes the colour at its
    // pixels' centres, rounded down, and the image's w texels are spread over w - 1 pixels'
    // steps, so the first half of the columns (and of the rows) reads its own texel and the
    // rest the one before it; the same here, one quarter at a time.
    const int w = image.w, h = image.h;
    row_tints_.resize(static_cast<size_t>(h));
    auto mix = [h](Uint8 a, Uint8 b, int row) {
        const int d = 2 * row + 1;
        return static_cast<Uint8>((a * (2 * h - d) + b * d) / (2 * h));
    };
    for (int row = 0; row < h; ++row)
        row_tints_[static_cast<size_t>(row)] =
            SDL_Color{mix(top.r, bottom.r, row), mix(top.g, bottom.g, row),
                      mix(top.b, bottom.b, row), mix(top.a, bottom.a, row)};
    // The ink read by the quarters that read one texel back lies a pixel further on.
    const SDL_Rect reach{ink.x, ink.y, ink.w + 1, ink.h + 1};
    if (!SDL_IntersectRect(&bound, &reach, &inked)) return;
    const int half_w = (w + 1) / 2, half_h = (h + 1) / 2;
    for (int back_y = 0; back_y < 2; ++back_y)
        for (int back_x = 0; back_x < 2; ++back_x) {
            const SDL_Rect quarter{x + back_x * half_w, y + back_y * half_h,
                                   back_x ? w - half_w : half_w, back_y ? h - half_h : half_h};
            SDL_Rect part;
            if (!SDL_IntersectRect(&inked, &quarter, &part)) continue;
            // Laid a pixel on, the image's row r lands on the pixels' row r + 1, whose tint
            // is the next one.
            shapes_.blend_tinted(image.pixels.data(), w, h, x + back_x, y + back_y, part,
                                 row_tints_.data() + back_y, 1);
        }
}

}  // namespace fz::front
