// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces every part of the screen design is built from: a node, an image or a label
// placed in its parent's frame, in the colours of the palette.
#pragma once

#include <algorithm>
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
    n->edit_pos() = {x, y, 0};
    n->set_size(w, h);
    return n;
}

inline Node* image(Node* parent, const std::string& name, float x, float y, float w, float h,
                   Color c, Shape shape = Shape::rounded, float radius = 14) {
    Node* n = node(parent, name, x, y, w, h);
    n->edit_image() = ui::Image{c, shape, radius, {}, false};
    return n;
}

inline Node* label(Node* parent, const std::string& name, float x, float y, float w, float h,
                   const std::string& text, float size, Color c = kText,
                   Align align = Align::center, bool bold = false) {
    Node* n = node(parent, name, x, y, w, h);
    n->edit_label() = ui::Label{};
    n->edit_label()->text = text;
    n->edit_label()->font_size = size;
    n->edit_label()->color = c;
    n->edit_label()->align = align;
    n->edit_label()->bold = bold;
    return n;
}

// The panels laid over the whole screen (time away, statistics, achievements, settings):
// their keys and their card on a shade.
namespace panels {
// The screen's design size (layout.h holds the same).
constexpr float kScreenW = 1080;
constexpr float kScreenH = 1920;

inline void hidden_group(Node* n) {
    n->edit_group() = ui::PanelGroup{0.0f, false, false};
}

// A raised key like the screen's others: lip, face, caption.
inline Node* key(Node* parent, const std::string& name, float x, float y, float w, float h,
                 Color face, const std::string& caption, float size) {
    float r = std::min(22.0f, h / 3);
    Node* b = image(parent, name, x, y, w, h, darker(face, 0.55f), Shape::rounded, r);
    b->button = ui::Button{};
    image(b, name + "_face", 0, 3, w, h - 6, face, Shape::rounded, r);
    label(b, name + "_caption", 0, 3, w - 12, h - 10, caption, size, kText, Align::center, true);
    return b;
}

// A full-screen shade with a card in the middle; the card catches its own taps.
inline Node* card_on_shade(Node* root, const std::string& name, float w, float h, Node*& shade) {
    shade = image(root, name, 0, 0, kScreenW, kScreenH, kShadeDeep, Shape::rect);
    hidden_group(shade);
    Node* card = image(shade, name + "_card", 0, 0, w, h, kPanel, Shape::rounded, 28);
    card->edit_group() = ui::PanelGroup{1.0f, true, true};
    image(card, name + "_edge", 0, 0, w, h, kCardEdge, Shape::frame, 3);
    return card;
}
}  // namespace panels

}  // namespace fz::layout::kit
