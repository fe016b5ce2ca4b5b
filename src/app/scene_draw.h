// Draws the scene graph: depth first, children after their parent, panel opacity
// multiplied down the tree; images as tinted shapes, labels from the text cache. A frame is
// first laid out as a display list, so a window can repaint only what changed since the
// last one.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "app/fonts.h"
#include "app/shapes.h"
#include "app/text_cache.h"
#include "app/viewport.h"
#include "platform/ui.h"

namespace fz::app {

// One thing to paint, in pixels of the output.
struct DrawItem {
    enum class Kind { fill, rounded, circle, frame, text };
    Kind kind = Kind::fill;
    SDL_Rect bounds{};  // every pixel it may touch
    uint64_t look = 0;  // equal looks paint equal pixels
    PxRect box;
    SDL_Color color{};
    Uint8 fade = 255;
    float radius = 0, width = 0;
    SDL_Texture* texture = nullptr;
    SDL_Vertex quad[4]{};
};

class SceneRenderer {
  public:
    SceneRenderer(SDL_Renderer* renderer, FontSet& fonts);

    // Lays out and paints the whole scene, letterboxed into an output of w x h pixels.
    void draw(ui::Node& root, int out_w, int out_h);

    // The same in steps: lay out the frame, ask what changed since the frame laid out before
    // it, paint only inside `clip` (nullptr: everywhere).
    void layout(ui::Node& root, int out_w, int out_h);
    std::vector<SDL_Rect> damage() const;
    void paint(const SDL_Rect* clip);

    // The renderer lost its textures (device reset): everything is made again on demand.
    void forget_textures();

    TextCache& texts() { return texts_; }
    const Viewport& viewport() const { return view_; }
    const std::vector<DrawItem>& items() const { return items_; }

    struct Counts {
        int images = 0;
        int labels = 0;
    };
    Counts last;  // what the last layout holds

  private:
    struct Xform {
        float x = 0, y = 0;    // centre, design units
        float sx = 1, sy = 1;  // accumulated scale
        float alpha = 1;
    };
    struct Deferred {
        ui::Node* node;
        Xform parent;
    };
    void walk(ui::Node& n, const Xform& parent, std::vector<Deferred>* defer);
    void add_image(const ui::Node& n, const Xform& me, const Xform& parent);
    void add_label(ui::Node& n, const Xform& me);
    void add_text(SDL_Texture* t, const SDL_Vertex (&quad)[4], uint64_t look);
    void add_fill(SDL_Rect r, SDL_Color c);
    const TextImage* fitted_text(const ui::Label& l, float box_w, float box_h, int px, int wrap,
                                 SDL_Color color, int& used_px);
    void paint_item(const DrawItem& item);

    SDL_Renderer* r_;
    FontSet& fonts_;
    TextCache texts_;
    ShapePainter shapes_;
    Viewport view_;
    std::vector<DrawItem> items_;
    struct Seen {
        uint64_t look;
        SDL_Rect bounds;
    };
    std::vector<Seen> before_;      // the previous layout, for damage()
    std::vector<ui::Vertex> mesh_;  // kept between labels and frames: no allocation a label
    mutable std::vector<Seen> then_sorted_, now_sorted_;
    bool have_before_ = false;
    int before_w_ = 0, before_h_ = 0;
};

// A fingerprint of everything a draw would paint (plus the output size): equal values mean
// an identical picture, so the window can skip the frame.
uint64_t scene_signature(const ui::Node& root, int out_w, int out_h);

// Index of the first child of the root that can show: the last layer that paints the whole
// design area opaquely hides all before it.
size_t first_visible_layer(const ui::Node& root);

// A label that floats (combat numbers): drawn above the rest of its layer, with an outline.
bool is_floating(const ui::Node& n);

// Merges damage rectangles that overlap or nearly touch, so few repaints cover them; many
// small ones become their bounding box.
std::vector<SDL_Rect> merge_damage(std::vector<SDL_Rect> rects, int max_rects = 48);

}  // namespace fz::app
