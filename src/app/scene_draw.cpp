// Drawing the scene graph, and its fingerprint for skipping unchanged frames.
#include "app/scene_draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "widgets/floating_text.h"

namespace fz::app {

namespace {
constexpr float kFrameCorner = 14;  // design units; matches the rounded panels they outline
constexpr SDL_Color kLetterbox{8, 9, 12, 255};

Uint8 channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

SDL_Color to_sdl(ui::Color c, float alpha) {
    return SDL_Color{channel(c.r), channel(c.g), channel(c.b), channel(c.a * alpha)};
}

float luminance(ui::Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
}  // namespace

bool is_floating(const ui::Node& n) { return n.label && n.get<text_dis>() != nullptr; }

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, FontSet& fonts)
    : r_(renderer), fonts_(fonts), texts_(renderer, fonts), shapes_(renderer) {}

void SceneRenderer::forget_textures() {
    texts_.clear();
    shapes_.clear();
}

void SceneRenderer::draw(ui::Node& root, int out_w, int out_h) {
    view_ = Viewport::fit(out_w, out_h);
    last = {};
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, kLetterbox.r, kLetterbox.g, kLetterbox.b, kLetterbox.a);
    SDL_RenderClear(r_);
    if (!root.active_self()) return;
    Xform top;
    top.alpha = root.group ? root.group->alpha : 1.0f;
    // Each child of the root is a layer (the screen, then each panel); floating numbers are
    // drawn once their layer is done, so no later card of the same layer covers them.
    std::vector<Deferred> deferred;
    for (auto& layer : root.children()) {
        deferred.clear();
        walk(*layer, top, &deferred);
        for (size_t i = 0; i < deferred.size(); ++i) walk(*deferred[i].node, deferred[i].parent, nullptr);
    }
}

void SceneRenderer::walk(ui::Node& n, const Xform& parent, std::vector<Deferred>* defer) {
    if (!n.active_self()) return;
    Xform me;
    me.x = parent.x + n.pos.x * parent.sx;
    me.y = parent.y + n.pos.y * parent.sy;
    me.sx = parent.sx * n.scale.x;
    me.sy = parent.sy * n.scale.y;
    me.alpha = parent.alpha * (n.group ? n.group->alpha : 1.0f);
    if (me.alpha <= 0) return;
    if (defer && is_floating(n)) {
        defer->push_back(Deferred{&n, parent});
        return;
    }
    if (n.image) draw_image(n, me, parent);
    if (n.label) draw_label(n, me);
    for (auto& c : n.children()) walk(*c, me, defer);
}

void SceneRenderer::draw_image(const ui::Node& n, const Xform& me, const Xform& parent) {
    const ui::Image& img = *n.image;
    if (img.shape == ui::Shape::none || img.color.a <= 0) return;
    float w = n.w * std::abs(me.sx), h = n.h * std::abs(me.sy);
    if (w <= 0 || h <= 0) return;
    float cx = me.x;
    // A bar keeps its left edge where it would be at full width and grows to the right.
    if (img.left_pivot) cx = me.x - n.w * std::abs(parent.sx) / 2 + w / 2;
    PxRect box{view_.px(cx - w / 2), view_.py(me.y + h / 2), view_.px(cx + w / 2),
               view_.py(me.y - h / 2)};
    SDL_Color c = to_sdl(img.color, me.alpha);
    if (c.a == 0) return;
    float unit = view_.scale * std::min(std::abs(me.sx), std::abs(me.sy));
    switch (img.shape) {
        case ui::Shape::rect: shapes_.rect(box, c); break;
        case ui::Shape::rounded: shapes_.rounded(box, img.radius * unit, c); break;
        case ui::Shape::circle: shapes_.circle(box, c); break;
        case ui::Shape::frame: {
            // A frame the size of its rounded parent outlines it: it takes the parent's corners.
            float corner = kFrameCorner;
            const ui::Node* p = n.parent();
            if (p && p->image && p->image->shape == ui::Shape::rounded && std::abs(p->w - n.w) < 1 &&
                std::abs(p->h - n.h) < 1)
                corner = p->image->radius;
            shapes_.frame(box, corner * unit, std::max(1.0f, img.radius * unit), c);
            break;
        }
        case ui::Shape::none: break;
    }
    ++last.images;
}

const TextImage* SceneRenderer::fitted_text(const ui::Label& l, float box_w, float box_h, int px,
                                            int wrap, int& used_px) {
    TextKey key{l.text, px, l.bold, wrap, static_cast<int>(l.align), 0};
    const TextImage* t = texts_.get(key);
    used_px = px;
    // A text too long for its box is set smaller instead of spilling over its neighbours.
    for (int tries = 0; t && tries < 4; ++tries) {
        float over = 1;
        if (!l.wrap && box_w > 0 && static_cast<float>(t->w) > box_w + 1) over = box_w / static_cast<float>(t->w);
        if (l.wrap && box_h > 0 && static_cast<float>(t->h) > box_h + 1)
            over = std::sqrt(box_h / static_cast<float>(t->h));
        if (over >= 1) break;
        int smaller = std::min(key.px - 1, static_cast<int>(static_cast<float>(key.px) * over));
        if (smaller < 6) break;
        key.px = smaller;
        t = texts_.get(key);
        used_px = smaller;
    }
    return t;
}

void SceneRenderer::draw_label(ui::Node& n, const Xform& me) {
    const ui::Label& l = *n.label;
    if (l.text.empty()) return;
    int px = static_cast<int>(std::lround(l.font_size * view_.scale * std::abs(me.sy)));
    if (px < 4) return;
    px = std::min(px, 512);
    float box_w = n.w * std::abs(me.sx) * view_.scale;
    float box_h = n.h * std::abs(me.sy) * view_.scale;
    int wrap = l.wrap && box_w >= 8 ? static_cast<int>(box_w) : 0;
    int used_px = px;
    const TextImage* t = fitted_text(l, box_w, box_h, px, wrap, used_px);
    if (!t) return;

    // Place the block in its box (pixels), snapped to whole pixels so glyphs stay sharp.
    float cx = view_.px(me.x), cy = view_.py(me.y);
    float x0 = cx - static_cast<float>(t->w) / 2;
    if (box_w > 0 && l.align == ui::Align::left) x0 = cx - box_w / 2;
    if (box_w > 0 && l.align == ui::Align::right) x0 = cx + box_w / 2 - static_cast<float>(t->w);
    x0 = std::round(x0);
    float y0 = std::round(cy - static_cast<float>(t->h) / 2);
    float x1 = x0 + static_cast<float>(t->w), y1 = y0 + static_cast<float>(t->h);

    if (is_floating(n)) {
        // Combat numbers cross cards of every colour: a contrasting ring keeps them legible.
        int ring = std::max(1, used_px / 14);
        TextKey okey{l.text, used_px, l.bold, wrap, static_cast<int>(l.align), ring};
        if (const TextImage* o = texts_.get(okey)) {
            bool dark = luminance(l.color) < 0.3f;
            SDL_Color oc = dark ? SDL_Color{238, 236, 228, 0} : SDL_Color{12, 10, 8, 0};
            oc.a = channel(l.color.a * me.alpha * 0.85f);
            float ox0 = x0 + static_cast<float>(t->w - o->w) / 2, oy0 = y0 + static_cast<float>(t->h - o->h) / 2;
            float ox1 = ox0 + static_cast<float>(o->w), oy1 = oy0 + static_cast<float>(o->h);
            SDL_Vertex ov[4] = {{{ox0, oy0}, oc, {0, 0}}, {{ox1, oy0}, oc, {1, 0}},
                                {{ox1, oy1}, oc, {1, 1}}, {{ox0, oy1}, oc, {0, 1}}};
            static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(r_, o->texture, ov, 4, kQuad, 6);
        }
    }

    // The quad goes through the label's behaviours in the node's own frame (y up, origin at
    // the node's centre), the way a gradient expects its vertices; label colour first.
    std::vector<ui::Vertex> mesh(4);
    const float s = view_.scale;
    const float lx[4] = {(x0 - cx) / s, (x1 - cx) / s, (x1 - cx) / s, (x0 - cx) / s};
    const float ly[4] = {(cy - y0) / s, (cy - y0) / s, (cy - y1) / s, (cy - y1) / s};
    SDL_Color base = to_sdl(l.color, 1);
    for (size_t i = 0; i < 4; ++i) mesh[i] = ui::Vertex{lx[i], ly[i], base.r, base.g, base.b, base.a};
    for (auto& b : n.behaviours())
        if (b->enabled && b->awoken && !b->removed) b->modify_mesh(mesh);
    if (mesh.size() < 4) return;

    SDL_Vertex v[4];
    const float u[4] = {0, 1, 1, 0}, w[4] = {0, 0, 1, 1};
    for (size_t i = 0; i < 4; ++i) {
        const ui::Vertex& m = mesh[i];
        v[i].position = SDL_FPoint{cx + m.x * s, cy - m.y * s};
        v[i].color = SDL_Color{m.r, m.g, m.b, channel(static_cast<float>(m.a) / 255.0f * me.alpha)};
        v[i].tex_coord = SDL_FPoint{u[i], w[i]};
    }
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r_, t->texture, v, 4, kQuad, 6);
    ++last.labels;
}

namespace {
struct Hasher {
    uint64_t h = 1469598103934665603ULL;
    void bytes(const void* p, size_t n) {
        auto* c = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= c[i];
            h *= 1099511628211ULL;
        }
    }
    template <class T>
    void pod(const T& v) {
        bytes(&v, sizeof v);
    }
};

void sign(const ui::Node& n, float alpha, Hasher& h) {
    if (!n.active_self()) return;
    float a = alpha * (n.group ? n.group->alpha : 1.0f);
    if (a <= 0) return;
    h.pod(&n);
    h.pod(n.pos);
    h.pod(n.scale);
    h.pod(n.w);
    h.pod(n.h);
    h.pod(a);
    if (n.image) {
        h.pod(n.image->color);
        h.pod(n.image->shape);
        h.pod(n.image->radius);
        h.pod(n.image->left_pivot);
    }
    if (n.label) {
        h.bytes(n.label->text.data(), n.label->text.size());
        h.pod(n.label->color);
        h.pod(n.label->font_size);
        h.pod(n.label->align);
        h.pod(n.label->wrap);
        h.pod(n.label->bold);
    }
    h.pod(n.children().size());
    for (auto& c : n.children()) sign(*c, a, h);
}
}  // namespace

uint64_t scene_signature(const ui::Node& root, int out_w, int out_h) {
    Hasher h;
    h.pod(out_w);
    h.pod(out_h);
    sign(root, 1, h);
    return h.h;
}

}  // namespace fz::app
