// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the scene graph: depth first, children after their parent, panel opacity
// multiplied down the tree; images as tinted shapes, labels from the text cache. A frame is
// first laid out as a display list, so a window can repaint only what changed since the
// last one.
//
// What a layout marks for the drawing (the drawing knows no game rules, only these):
// - A floating label is a label carrying the floating-text behaviour `text_dis` (combat
//   numbers, rewards, drop notices, floating messages). It is drawn, with everything under
//   it, after the rest of its layer (so no later card of the layer covers it), and every
//   label in it gets a contrasting outline.
// - A clipping panel is a node with `clips_floating` set (the battle panel). Floating labels
//   under it are drawn only inside its rectangle; a floating label under no clipping panel
//   (the messages, which live in a layer of their own) is clipped to the clipping panel
//   last laid out before it in hierarchy order, when there is one. Nothing else is clipped.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/front.h"
#include "front/art.h"
#include "front/fonts.h"
#include "front/shapes.h"
#include "front/text_cache.h"
#include "front/viewport.h"
#include "platform/ui.h"

namespace fz::front {

// One thing to paint, in pixels of the output.
struct DrawItem {
    enum class Kind { fill, rounded, circle, frame, text, picture };
    Kind kind = Kind::fill;
    SDL_Rect bounds{};  // every pixel it may touch
    uint64_t look = 0;  // equal looks paint equal pixels
    PxRect box;
    SDL_Color color{};
    Uint8 fade = 255;
    float radius = 0, width = 0;
    const TextImage* image = nullptr;            // a text's glyphs
    TextCache::Handle text;                      // where the text cache keeps them, when known
    const ArtShelf::Picture* picture = nullptr;  // a picture's drawing
    bool solid = false;                          // a picture that covers every pixel of its box
    SDL_Vertex quad[4]{};
    // The quad lays the image 1:1 on whole pixels with one colour, white faded by `fade`:
    // it can be blended straight into a surface.
    bool plain = false;
    // The quad lays it 1:1 on whole pixels in another colour, one for the whole quad or one
    // along its top edge and one along its bottom (a label's gradient): it can be blended
    // straight into a surface too, tinted.
    bool tinted = false;
    bool clipped = false;  // drawn only inside `clip` (a floating label's clipping panel)
    SDL_Rect clip{};
};

class SceneRenderer {
  public:
    // `target`: the surface a software renderer draws on, when there is one (faster fills).
    SceneRenderer(SDL_Renderer* renderer, FontSet& fonts, SDL_Surface* target = nullptr);

    // Lays out and paints the whole scene, letterboxed into an output of w x h pixels.
    void draw(ui::Node& root, int out_w, int out_h);

    // The same in steps: lay out the frame, ask what changed since the frame laid out before
    // it, paint only inside `clip` (nullptr: everywhere).
    void layout(ui::Node& root, int out_w, int out_h);
    std::vector<SDL_Rect> damage() const;
    void paint(const SDL_Rect* clip);

    // The renderer lost its textures (device reset): everything is made again on demand.
    void forget_textures();

    // When set, every layout also lists here what it draws for each control (the window
    // leaves it unset).
    std::vector<DrawnPart>* record = nullptr;

    // Parts of shapes that a later opaque fill covers are not painted (off: paint them all,
    // to compare).
    bool skip_covered = true;
    // A floating label's glyphs and ring are baked into one image (off: drawn in turn, to
    // compare).
    bool bake_floating = true;
    // Images with a drawing show it (off: every image is drawn as its shapes).
    bool pictures = true;
    // Pictures and recoloured texts are blended straight into the surface by our own loops,
    // as plain texts and masks are (off: through SDL's renderer, to compare).
    bool blend_own = true;
    // A subtree that did not change since the last layout, under an unchanged parent, takes
    // the items it made then instead of being walked (off: walk everything, to compare).
    bool reuse_unchanged = true;

    // The change clock the last layout sealed: a tree whose stamp is at most this has not
    // changed since (0: no layout yet).
    uint64_t sealed() const { return sealed_; }

    TextCache& texts() { return texts_; }
    const Viewport& viewport() const { return view_; }
    const std::vector<DrawItem>& items() const { return items_; }

    struct Counts {
        int images = 0;
        int labels = 0;
        int reused = 0;  // subtrees that took their items of the layout before
        int walked = 0;  // nodes walked
    };
    Counts last;  // what the last layout holds

  private:
    struct Xform {
        float x = 0, y = 0;    // centre, design units
        float sx = 1, sy = 1;  // accumulated scale
        float alpha = 1;
        bool floating = false;  // on or under a floating label
        int clip = -1;          // its clipping panel in clips_, -1: none
        // Laid out alike (the clip is left out: a subtree that may be reused uses none).
        bool same_place(const Xform& o) const {
            return x == o.x && y == o.y && sx == o.sx && sy == o.sy && alpha == o.alpha &&
                   floating == o.floating;
        }
    };
    struct Deferred {
        ui::Node* node;
        Xform parent;
    };
    // Gives true when the node showed its drawing.
    bool walk(ui::Node& n, const Xform& parent, std::vector<Deferred>* defer, bool pictured);
    bool walk_node(ui::Node& n, const Xform& parent, std::vector<Deferred>* defer);
    bool add_image(const ui::Node& n, const Xform& me, const Xform& parent);
    bool add_picture(const ui::Node& n, const DrawItem& shape);
    void add_label(ui::Node& n, const Xform& me);
    // `kept`: where the text cache keeps the image, when known (a list reused in the next
    // frame must keep its texts alive; one without is never reused).
    void add_text(const TextImage* t, const SDL_Vertex (&quad)[4], uint64_t look,
                  const TextCache::Handle* kept = nullptr);
    // A text image laid 1:1 with its top-left corner at (x, y), faded.
    void add_text_at(const TextImage* t, float x, float y, Uint8 fade, uint64_t look);
    void add_fill(SDL_Rect r, SDL_Color c);
    // Puts an item on the display list, clipped to the node's clipping panel if it has one.
    void push_item(DrawItem& it);
    const TextImage* fitted_text(const ui::Label& l, float box_w, float box_h, int px, int floor_px,
                                 int wrap, SDL_Color color, int& used_px, std::string_view& shown,
                                 TextCache::Handle* found);
    // What a label's text came to the last time it was laid out with the same text, size
    // and box: most labels stay the same frame after frame, and finding their image again
    // by its handle costs no hashing of their text.
    struct Fitted {
        std::string text;  // what it was found for
        ui::Color colour;
        int px = 0, floor_px = 0, wrap = 0, align = 0;
        float box_w = 0, box_h = 0, min_size = 0;
        bool bold = false, wraps = false;
        TextCache::Handle image;  // the fitted text's
        int used_px = 0;
        bool broken = false;      // drawn in a narrower form, or on two lines after its '/'
        std::string two_lines;    // what is drawn then
        uint64_t look = 0;        // the plain image's look
        TextCache::Handle baked;  // a floating label's glyphs on their ring, when looked up
        bool baked_known = false;
        uint64_t baked_look = 0;
    };
    Fitted* fitted(const ui::Node& n, float box_w, float box_h, int px, int floor_px, int wrap,
                   SDL_Color color, const TextImage*& image);
    // A label's text as add_label lays it: its block in pixels, what it covers, how its
    // behaviours changed the quad (scene_draw.cpp).
    struct LabelBlock;
    // Runs the quad through the label's behaviours into mesh_; false when one left no quad.
    bool shape_label_mesh(ui::Node& n, LabelBlock& b);
    // A floating label's contrasting ring; true when the ring came baked with the glyphs and
    // the label is laid whole.
    bool add_label_ring(const ui::Node& n, Fitted& fit, const TextImage* t, LabelBlock& b);
    void add_label_glyphs(const ui::Node& n, const Fitted& fit, const TextImage* t,
                          const LabelBlock& b);
    // Counts a laid label, and gives the screen's measure what it covers.
    void note_label(const ui::Node& n, const LabelBlock& b);
    // The drawing a node's image showed the last time, for the same sprite and size, while
    // the shelf kept its pictures.
    struct Pictured {
        std::string sprite;
        int w = 0, h = 0;
        uint64_t epoch = 0;  // the shelf's when found; 0: never
        const ArtShelf::Picture* picture = nullptr;
    };
    // What a node's subtree put on the display list the last time it was walked.
    // One cache line a node: the walk reads it for every node it reaches.
    struct alignas(64) Made {
        const ui::Node* owner = nullptr;  // the node whose draw_slot points here
        uint64_t seen = 0;  // the change clock sealed by the layout that made it (0: none)
        Xform parent;
        uint32_t first = 0, count = 0;  // its items in that layout's list
        uint32_t images = 0, labels = 0;
        bool mine = false;  // the walk's result: the node showed its drawing
        // Nothing in it depends on more than the subtree and the parent's place: no
        // floating label, no clipping panel, no behaviour rewriting a mesh, every text's
        // cache entry known.
        bool pure = false;
        bool outlines_parent = false;  // its node is a frame, which takes its parent's corners
    };
    // Puts a subtree's items of the last layout on the list again, when nothing it depends
    // on changed since (false: it must be walked).
    bool reuse(const ui::Node& n, Made& made, const Xform& parent);
    // What the layout keeps of a node's label and drawing between frames.
    struct Memo {
        Fitted text;
        Pictured picture;
    };
    // The node's slot in made_ and memos_ (its draw_slot), taken when it has none that is
    // still its own (another renderer may have handed it out).
    uint32_t slot_of(const ui::Node& n);
    Made& made_of(const ui::Node& n) { return made_[slot_of(n)]; }
    Memo& memo_of(const ui::Node& n) { return memos_[slot_of(n)]; }
    void pieces_of(const DrawItem& item);
    // A paint's steps: the pieces of the items that reach the area, what is left of each once
    // the opaque ones in front are taken away, and those parts painted back to front.
    void cut_pieces(const SDL_Rect& area);
    void find_visible(const SDL_Rect& area);
    void paint_visible(const SDL_Rect& area);
    // A tinted text's part inside `bound`, blended as SDL's renderer draws its quad.
    void blend_tinted_text(const DrawItem& item, const SDL_Rect& bound);

    SDL_Renderer* r_;
    FontSet& fonts_;
    TextCache texts_;
    ShapePainter shapes_;
    ArtShelf art_;
    Viewport view_;
    std::vector<DrawItem> items_;
    std::vector<DrawItem> before_;  // the previous layout's list, for damage() and reuse
    uint64_t sealed_ = 0;           // the change clock the layout under way sealed
    uint64_t sealed_before_ = 0;    // the one the layout before it sealed
    bool reusing_ = false;          // the layout under way may reuse the last one's items
    bool pure_ = true;              // the subtree being walked may be reused as it is
    uint64_t art_epoch_ = 0;        // the art shelf's at the last layout
    bool pictures_before_ = true, bake_before_ = true;
    std::vector<ui::Vertex> mesh_;  // kept between labels and frames: no allocation a label
    std::string broken_;            // a text narrowed or broken, while it is looked up
    // By the nodes' draw_slot; slot 0 is never handed out.
    std::vector<Made> made_;
    std::vector<Memo> memos_;
    // A paint's pieces, back to front (a text's piece points at its item), the opaque areas
    // found so far from the front, and what is left to paint of each piece.
    struct Visible {
        size_t piece;
        SDL_Rect at;
        const DrawItem* clipped;  // the item whose clip applies, nullptr: none
    };
    std::vector<const DrawItem*> piece_item_;
    std::vector<SDL_Rect> clips_;  // the clipping panels of this layout, in pixels
    int last_clip_ = -1;
    int item_clip_ = -1;  // the clip of the items of the node being laid out
    std::vector<Piece> pieces_;
    std::vector<SDL_Rect> covers_, parts_, sorted_covers_;
    std::vector<Visible> visible_;
    std::vector<SDL_Color> row_tints_;  // a tinted text's, kept for their capacity
    struct LookCount {
        uint64_t look;
        int count;
    };
    mutable std::vector<LookCount> looks_;  // damage()'s table, kept for its capacity
    // The stretches of items the layout under way took unchanged from the one before: where
    // they were in before_ and where they are in items_. They paint the same pixels in both
    // frames, so damage() passes over them.
    struct Span {
        uint32_t first, count;
    };
    std::vector<Span> taken_before_, taken_now_;
    mutable std::vector<Span> taken_sorted_;  // taken_before_ in list order, for damage()
    bool have_before_ = false;
    int before_w_ = 0, before_h_ = 0;
};

// Index of the first child of the root that can show: the last layer that paints the whole
// design area opaquely hides all before it.
size_t first_visible_layer(const ui::Node& root);

// A label that floats (combat numbers, messages): drawn above the rest of its layer, with
// an outline, clipped to its clipping panel.
bool is_floating(const ui::Node& n);

// A hit-point line ("11900.0/11900.0") in a narrower form for a card too narrow for it at
// its smallest size: step 1 drops fractions that are all zeros ("11900/11900", the form a
// card shows after its first hit); step 2 writes numbers from ten thousand on in 万 and 亿
// with at most four figures ("1.2万/1.2万", "14.5万", "9999万"). The label keeps its own text; only
// the drawing changes.
std::string narrower_numbers(std::string_view text, int step);

// Merges damage rectangles that overlap or nearly touch, so few repaints cover them; many
// small ones become their bounding box.
std::vector<SDL_Rect> merge_damage(std::vector<SDL_Rect> rects, int max_rects = 48);

}  // namespace fz::front
