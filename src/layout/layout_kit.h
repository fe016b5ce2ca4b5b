// The pieces every part of the screen design is built from: a node, an image or a label
// placed in its parent's frame, in the colours of the palette.
#pragma once

#include <string>

#include "layout/palette.h"
#include "platform/ui.h"

namespace fz::layout::kit {

using ui::Align;
using ui::Color;
using ui::Node;
using ui::Shape;
using namespace palette;

inline Node* node(Node* parent, const std::string& name, float x, float y, float w, float h) {
    Node* n = parent->add(name);
    n->pos = {x, y, 0};
    n->w = w;
    n->h = h;
    return n;
}

inline Node* image(Node* parent, const std::string& name, float x, float y, float w, float h,
                   Color c, Shape shape = Shape::rounded, float radius = 14) {
    Node* n = node(parent, name, x, y, w, h);
    n->image = ui::Image{c, shape, radius, {}, false};
    return n;
}

inline Node* label(Node* parent, const std::string& name, float x, float y, float w, float h,
                   const std::string& text, float size, Color c = kText,
                   Align align = Align::center, bool bold = false) {
    Node* n = node(parent, name, x, y, w, h);
    n->label = ui::Label{};
    n->label->text = text;
    n->label->font_size = size;
    n->label->color = c;
    n->label->align = align;
    n->label->bold = bold;
    return n;
}

}  // namespace fz::layout::kit
