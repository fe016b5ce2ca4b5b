// Drawing the scene graph, and its fingerprint for skipping unchanged frames.
#include "app/scene_draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "widgets/floating_text.h"

namespace fz::app {

namespace {
// Paints a tree of ui::Node through SDL and hashes the same tree. Drawing fits the design area
// into the output, clears what the scene will not cover, then walks each layer, composing
// position, scale and alpha from parent to child. Images become shapes and labels become textured
// quads; positions stay in design units with y up until view_ turns them into pixels. The
// signature applies the same active and alpha tests as the walk, so equal values suggest that a
// redraw can be skipped.
constexpr float kFrameCorner = 14;  // design units; matches the rounded panels they outline
constexpr SDL_Color kLetterbox{8, 9, 12, 255};

Uint8 channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Both callers pass alpha 1 and carry the node's fade separately, so a fading label keeps the same
// colour in its text key.
SDL_Color to_sdl(ui::Color c, float alpha) {
    return SDL_Color{channel(c.r), channel(c.g), channel(c.b), channel(c.a * alpha)};
}

float luminance(ui::Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

bool same(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Does the root's first layer paint the whole design area with an opaque rectangle?
bool covers_design(const ui::Node& root) {
    // A group could fade the layer, so its mere presence on either node rules out the shortcut; a
    // wrong yes would leave uncleared pixels showing.
    if (root.children().empty() || root.group) return false;
    const ui::Node& first = *root.children().front();
    return first.active_self() && !first.group && first.image && first.image->shape == ui::Shape::rect &&
           first.image->color.a >= 1 && first.pos.x == 0 && first.pos.y == 0 && first.scale.x == 1 &&
           first.scale.y == 1 && first.w >= kDesignW && first.h >= kDesignH && root.pos.x == 0 &&
           root.pos.y == 0 && root.scale.x == 1 && root.scale.y == 1;
}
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
    if (covers_design(root)) {
        // The first layer paints every pixel of the design area: clear only the bars.
        int x0 = static_cast<int>(std::lround(view_.px(-kDesignW / 2)));
        int x1 = static_cast<int>(std::lround(view_.px(kDesignW / 2)));
        // Design y points up and pixel rows run down, so the positive half height is the top edge.
        int y0 = static_cast<int>(std::lround(view_.py(kDesignH / 2)));
        int y1 = static_cast<int>(std::lround(view_.py(-kDesignH / 2)));
        // The top and bottom bars span the full width and the side bars fill only the rows
        // between. With x0 = 100 and x1 = 900 in an output 1000 wide, each side bar is 100 wide.
        const SDL_Rect bars[4] = {{0, 0, out_w, y0}, {0, y1, out_w, out_h - y1}, {0, y0, x0, y1 - y0},
                                  {x1, y0, out_w - x1, y1 - y0}};
        for (const SDL_Rect& b : bars)
            if (b.w > 0 && b.h > 0) SDL_RenderFillRect(r_, &b);
    } else {
        SDL_RenderClear(r_);
    }
    if (!root.active_self()) return;
    Xform top;
    // Only the root's alpha is handed to the layers; its position, scale, image and label play no
    // part in the walk.
    top.alpha = root.group ? root.group->alpha : 1.0f;
    // Each child of the root is a layer (the screen, then each panel); floating numbers are
    // drawn once their layer is done, so no later card of the same layer covers them.
    std::vector<Deferred> deferred;
    for (auto& layer : root.children()) {
        deferred.clear();
        walk(*layer, top, &deferred);
        // The null list makes walk draw the floating node now instead of postponing it again,
        // along with any floating nodes below it.
        for (size_t i = 0; i < deferred.size(); ++i) walk(*deferred[i].node, deferred[i].parent, nullptr);
    }
}

void SceneRenderer::walk(ui::Node& n, const Xform& parent, std::vector<Deferred>* defer) {
    if (!n.active_self()) return;
    Xform me;
    // The offset is scaled by the parent, not by the node itself: under a parent at x 100 with
    // scale 2, a child at 10 with scale 0.5 lands at 120 with a total scale of 1.
    me.x = parent.x + n.pos.x * parent.sx;
    me.y = parent.y + n.pos.y * parent.sy;
    me.sx = parent.sx * n.scale.x;
    me.sy = parent.sy * n.scale.y;
    me.alpha = parent.alpha * (n.group ? n.group->alpha : 1.0f);
    // Alpha is multiplied down the tree, so nothing below a node at zero could show and the whole
    // subtree is dropped.
    if (me.alpha <= 0) return;
    if (defer && is_floating(n)) {
        // Keeps the parent's transform rather than me, because the later walk composes the node's
        // own position and scale again.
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
    SDL_Color c = to_sdl(img.color, 1);
    Uint8 fade = channel(me.alpha);
    // A tiny alpha can pass the earlier tests and still round to 0 here, as 0.001 does.
    if (c.a == 0 || fade == 0) return;
    // The smaller of the two scales sizes the corners, so stretching a node along one axis does
    // not inflate them.
    float unit = view_.scale * std::min(std::abs(me.sx), std::abs(me.sy));
    switch (img.shape) {
        case ui::Shape::rect: shapes_.rect(box, c, fade); break;
        case ui::Shape::rounded: shapes_.rounded(box, img.radius * unit, c, fade); break;
        case ui::Shape::circle: shapes_.circle(box, c, fade); break;
        case ui::Shape::frame: {
            // A frame the size of its rounded parent outlines it: it takes the parent's corners.
            float corner = kFrameCorner;
            const ui::Node* p = n.parent();
            if (p && p->image && p->image->shape == ui::Shape::rounded && std::abs(p->w - n.w) < 1 &&
                std::abs(p->h - n.h) < 1)
                corner = p->image->radius;
            shapes_.frame(box, corner * unit, std::max(1.0f, img.radius * unit), c, fade);
            break;
        }
        case ui::Shape::none: break;
    }
    ++last.images;
}

// Gives null when no text image can be had. used_px reports the size finally chosen, which the
// caller needs to request the ring and the white glyphs at the same size.
const TextImage* SceneRenderer::fitted_text(const ui::Label& l, float box_w, float box_h, int px,
                                            int wrap, SDL_Color color, int& used_px) {
    TextKey key{l.text, px, l.bold, wrap, static_cast<int>(l.align), 0, color};
    const TextImage* t = texts_.get(key);
    used_px = px;
    // A text too long for its box is set smaller instead of spilling over its neighbours.
    for (int tries = 0; t && tries < 4; ++tries) {
        float over = 1;
        // A 40 px text 300 wide in a box of 200 gives 0.67, so the next try is at 26 px.
        if (!l.wrap && box_w > 0 && static_cast<float>(t->w) > box_w + 1) over = box_w / static_cast<float>(t->w);
        // Smaller wrapped text has both lower lines and fewer of them, so its height falls roughly
        // with the square of the size: four times too high asks for half the size.
        if (l.wrap && box_h > 0 && static_cast<float>(t->h) > box_h + 1)
            over = std::sqrt(box_h / static_cast<float>(t->h));
        if (over >= 1) break;
        // Taking at least one pixel off makes each try differ from the last.
        int smaller = std::min(key.px - 1, static_cast<int>(static_cast<float>(key.px) * over));
        // Below 6 px, or after four tries, the last image is used even if it still spills over.
        if (smaller < 6) break;
        key.px = smaller;
        t = texts_.get(key);
        used_px = smaller;
    }
    return t;
}

namespace {
void draw_quad(SDL_Renderer* r, SDL_Texture* t, float x0, float y0, float x1, float y1, const SDL_Color (&c)[4]) {
    SDL_Vertex v[4] = {{{x0, y0}, c[0], {0, 0}}, {{x1, y0}, c[1], {1, 0}}, {{x1, y1}, c[2], {1, 1}},
                       {{x0, y1}, c[3], {0, 1}}};
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r, t, v, 4, kQuad, 6);
}
}  // namespace

void SceneRenderer::draw_label(ui::Node& n, const Xform& me) {
    const ui::Label& l = *n.label;
    if (l.text.empty()) return;
    int px = static_cast<int>(std::lround(l.font_size * view_.scale * std::abs(me.sy)));
    if (px < 4) return;
    px = std::min(px, 512);
    float box_w = n.w * std::abs(me.sx) * view_.scale;
    float box_h = n.h * std::abs(me.sy) * view_.scale;
    int wrap = l.wrap && box_w >= 8 ? static_cast<int>(box_w) : 0;
    const SDL_Color color = to_sdl(l.color, 1);
    const Uint8 fade = channel(me.alpha);
    int used_px = px;
    const TextImage* t = fitted_text(l, box_w, box_h, px, wrap, color, used_px);
    if (!t) return;

    // Place the block in its box (pixels), snapped to whole pixels so glyphs stay sharp.
    float cx = view_.px(me.x), cy = view_.py(me.y);
    // Without a box width the text stays centred whatever its alignment. For cx = 400, a box of
    // 200 and a text of 120, x0 is 300 for left, 340 for centre and 380 for right.
    float x0 = cx - static_cast<float>(t->w) / 2;
    if (box_w > 0 && l.align == ui::Align::left) x0 = cx - box_w / 2;
    if (box_w > 0 && l.align == ui::Align::right) x0 = cx + box_w / 2 - static_cast<float>(t->w);
    x0 = std::round(x0);
    float y0 = std::round(cy - static_cast<float>(t->h) / 2);
    float x1 = x0 + static_cast<float>(t->w), y1 = y0 + static_cast<float>(t->h);

    if (is_floating(n)) {
        // Combat numbers cross cards of every colour: a contrasting ring keeps them legible.
        int ring = std::max(1, used_px / 14);
        bool dark = luminance(l.color) < 0.3f;
        SDL_Color oc = dark ? SDL_Color{238, 236, 228, 0} : SDL_Color{12, 10, 8, 0};
        oc.a = channel(l.color.a * 0.85f);
        TextKey okey{l.text, used_px, l.bold, wrap, static_cast<int>(l.align), ring, oc};
        if (const TextImage* o = texts_.get(okey)) {
            // Centres the ring image on the text: if it is 6 pixels wider, it starts 3 pixels
            // further left.
            float ox0 = x0 + static_cast<float>(t->w - o->w) / 2, oy0 = y0 + static_cast<float>(t->h - o->h) / 2;
            // The ring's colour is already in its texture, so the vertices add only the fade.
            const SDL_Color white[4] = {{255, 255, 255, fade}, {255, 255, 255, fade}, {255, 255, 255, fade},
                                        {255, 255, 255, fade}};
            draw_quad(r_, o->texture, ox0, oy0, ox0 + static_cast<float>(o->w), oy0 + static_cast<float>(o->h), white);
        }
    }

    // The quad goes through the label's behaviours in the node's own frame (y up, origin at
    // the node's centre), the way a gradient expects its vertices; label colour first.
    std::vector<ui::Vertex> mesh(4);
    const float s = view_.scale;
    const float lx[4] = {(x0 - cx) / s, (x1 - cx) / s, (x1 - cx) / s, (x0 - cx) / s};
    const float ly[4] = {(cy - y0) / s, (cy - y0) / s, (cy - y1) / s, (cy - y1) / s};
    for (size_t i = 0; i < 4; ++i) mesh[i] = ui::Vertex{lx[i], ly[i], color.r, color.g, color.b, color.a};
    for (auto& b : n.behaviours())
        if (b->enabled && b->awoken && !b->removed) b->modify_mesh(mesh);
    // The code below reads exactly four vertices; any beyond those are ignored.
    if (mesh.size() < 4) return;

    bool recoloured = false;
    // One changed vertex is enough. An untouched mesh keeps the coloured texture and needs no
    // second text image.
    for (const ui::Vertex& m : mesh)
        recoloured |= !same(SDL_Color{m.r, m.g, m.b, m.a}, color);
    SDL_Texture* tex = t->texture;
    SDL_Color vc[4];
    if (recoloured) {
        // The vertices carry the colour now: white glyphs, tinted by them.
        TextKey wkey{l.text, used_px, l.bold, wrap, static_cast<int>(l.align), 0, {255, 255, 255, 255}};
        const TextImage* w = texts_.get(wkey);
        if (!w) return;
        tex = w->texture;
        // Multiplies the two alphas with rounding: a vertex alpha of 255 leaves the fade as it is,
        // and 128 with a fade of 128 gives 64.
        for (size_t i = 0; i < 4; ++i)
            vc[i] = SDL_Color{mesh[i].r, mesh[i].g, mesh[i].b,
                              static_cast<Uint8>((mesh[i].a * fade + 127) / 255)};
    } else {
        for (auto& c : vc) c = SDL_Color{255, 255, 255, fade};
    }
    SDL_Vertex v[4];
    const float u[4] = {0, 1, 1, 0}, w[4] = {0, 0, 1, 1};
    for (size_t i = 0; i < 4; ++i) {
        // Positions come from the mesh, so a behaviour can move the corners as well as tint them;
        // y is flipped back to pixel rows.
        v[i].position = SDL_FPoint{cx + mesh[i].x * s, cy - mesh[i].y * s};
        v[i].color = vc[i];
        v[i].tex_coord = SDL_FPoint{u[i], w[i]};
    }
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r_, tex, v, 4, kQuad, 6);
    ++last.labels;
}

namespace {
// Word-at-a-time mixing: the fingerprint runs every frame, so it must stay far below the
// cost of the draw it saves.
struct Hasher {
    uint64_t h = 0x9E3779B97F4A7C15ULL;
    void word(uint64_t v) {
        h ^= v + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
        h *= 0xFF51AFD7ED558CCDULL;
    }
    void bytes(const void* p, size_t n) {
        auto* c = static_cast<const unsigned char*>(p);
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t v;
            // Copying avoids an unaligned read, since the bytes may start at any address.
            std::memcpy(&v, c + i, 8);
            word(v);
        }
        // Starting from the length keeps inputs apart that differ only in trailing zero bytes; it
        // is mixed in even when no bytes are left over.
        uint64_t tail = n;
        for (; i < n; ++i) tail = (tail << 8) | c[i];
        word(tail);
    }
    // Hashes the raw bytes, so T must have no padding and hold its value directly. A string would
    // contribute its pointer, which is why label text goes through bytes.
    template <class T>
    void pod(const T& v) {
        bytes(&v, sizeof v);
    }
};

void sign(const ui::Node& n, float alpha, Hasher& h) {
    if (!n.active_self()) return;
    float a = alpha * (n.group ? n.group->alpha : 1.0f);
    if (a <= 0) return;
    // The address ties the value to this very node, so signatures are comparable only within one
    // run.
    h.pod(&n);
    h.pod(n.pos);
    h.pod(n.scale);
    h.pod(n.w);
    h.pod(n.h);
    // The accumulated alpha is hashed, so a fade on an ancestor changes the entry of each visible
    // node below it.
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
    // The count includes inactive children, so adding a hidden one also changes the signature, at
    // the cost of one needless redraw.
    h.pod(n.children().size());
    for (auto& c : n.children()) sign(*c, a, h);
}
}  // namespace

// The output size goes in first because the viewport depends on it: a resize must change the value
// even when the scene has not.
uint64_t scene_signature(const ui::Node& root, int out_w, int out_h) {
    Hasher h;
    h.pod(out_w);
    h.pod(out_h);
    sign(root, 1, h);
    return h.h;
}

}  // namespace fz::app
