// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Lookups of a panel's children by position in hierarchy order.
#include "state/panel_children.h"

#include <stdexcept>
#include <string>

#include "state/globe.h"
#include "state/slots.h"

namespace fz {

namespace {
bool is_kind(const ui::Node& n, ui::Kind kind) {
    switch (kind) {
        case ui::Kind::button:
            return n.button.has_value();
        case ui::Kind::image:
            return n.image().has_value();
        case ui::Kind::label:
            return n.label().has_value();
    }
    return false;
}

// Depth first, a node before its children, so `n` itself can be the hit. `left` is shared by
// reference through the whole recursion and holds how many matches are still to be passed over:
// starting from 1, the first match brings it to 0 and the second is returned.
ui::Node* walk(ui::Node* n, ui::Kind kind, std::size_t& left) {
    if (is_kind(*n, kind)) {
        if (left == 0) return n;
        --left;
    }
    for (auto& c : n->children())
        if (ui::Node* hit = walk(c.get(), kind, left)) return hit;
    return nullptr;
}
}  // namespace

ui::Node* nth_of_kind(ui::Node* n, ui::Kind kind, std::size_t k) {
    std::size_t left = k;
    ui::Node* hit = walk(n, kind, left);
    // `walk` has counted `left` down by now, so the message takes the index from `k`.
    if (!hit) throw std::logic_error(n->name + " lacks a part at " + std::to_string(k));
    return hit;
}

void show_hero_line(hero_line which, const std::string& text) {
    text_of(globe::g_arry_image.at(+image::hero_panel), which)->set_text(text);
}

// A panel lacking either label throws before the call that shows it.
void show_detail(ui::Node* panel, const std::string& title, const std::string& body) {
    text_of(panel, detail_text::title)->set_text(title);
    text_of(panel, detail_text::body)->set_text(body);
    globe::CanvasGroup_Transform_dis(panel, 1);
}

}  // namespace fz
