// Draws the scene graph: depth first, children after their parent, panel opacity
// multiplied down the tree; images as tinted shapes, labels from the text cache.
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

class SceneRenderer {
public:
    SceneRenderer(SDL_Renderer* renderer, FontSet& fonts);

    // Clears the output (w x h pixels) and draws the whole scene letterboxed into it.
    void draw(ui::Node& root, int out_w, int out_h);

    // The renderer lost its textures (device reset): everything is made again on demand.
    void forget_textures();

    TextCache& texts() { return texts_; }
    const Viewport& viewport() const { return view_; }

    struct Counts {
        int images = 0;
        int labels = 0;
    };
    Counts last;  // what the last draw painted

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
    void draw_image(const ui::Node& n, const Xform& me, const Xform& parent);
    void draw_label(ui::Node& n, const Xform& me);
    const TextImage* fitted_text(const ui::Label& l, float box_w, float box_h, int px, int wrap,
                                 SDL_Color color, int& used_px);

    SDL_Renderer* r_;
    FontSet& fonts_;
    TextCache texts_;
    ShapePainter shapes_;
    Viewport view_;
};

// A fingerprint of everything a draw would paint (plus the output size): equal values mean
// an identical picture, so the window can skip the frame.
uint64_t scene_signature(const ui::Node& root, int out_w, int out_h);

// A label that floats (combat numbers): drawn above the rest of its layer, with an outline.
bool is_floating(const ui::Node& n);

}  // namespace fz::app
