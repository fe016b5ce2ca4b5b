// The pieces every part of the screen design is built from: a colour from 0..255 channels,
// and a node, an image or a label placed in its parent's frame.
#pragma once

#include <string>

#include "platform/ui.h"

namespace fz::layout::kit {

using ui::Align;
using ui::Color;
using ui::Node;
using ui::Shape;

constexpr Color rgb(int r, int g, int b, float a = 1) {
    return Color{r / 255.0f, g / 255.0f, b / 255.0f, a};
}
// The text colour of the whole screen.
constexpr Color kText = rgb(238, 234, 222);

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
