// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Hit test over the scene in drawing order, and the pointer's press cycle.
#include "front/hit_test.h"

#include <cmath>

namespace fz::front {

namespace {
struct Frame {
    float x = 0, y = 0, sx = 1, sy = 1;
};

bool inside(const ui::Node& n, const Frame& me, float x, float y) {
    float hw = n.w() * std::abs(me.sx) / 2, hh = n.h() * std::abs(me.sy) / 2;
    return hw > 0 && hh > 0 && x >= me.x - hw && x <= me.x + hw && y >= me.y - hh && y <= me.y + hh;
}

// Walks in drawing order; later hits overwrite earlier ones, so the last one is on top.
void walk(ui::Node& n, const Frame& parent, float x, float y, ui::Node*& top) {
    if (!n.active_self()) return;
    // A group that takes no input (hidden, or a floating label) takes its subtree out.
    if (n.group() && (!n.group()->interactable || !n.group()->blocks)) return;
    Frame me{parent.x + n.pos().x * parent.sx, parent.y + n.pos().y * parent.sy,
             parent.sx * n.scale().x, parent.sy * n.scale().y};
    if (inside(n, me, x, y)) {
        if (n.button)
            top = &n;
        else if (n.group() && n.image())
            top = nullptr;  // a panel's body: nothing below is hit
    }
    for (auto& c : n.children()) walk(*c, me, x, y, top);
}

void tell(ui::Node* n, bool down) {
    platform::Host::guard("pointer", [&] {
        for (auto& b : n->behaviours())
            if (b->enabled && b->awoken && !b->removed) down ? b->pointer_down() : b->pointer_up();
    });
}
}  // namespace

ui::Node* hit_test(ui::Node& root, float x, float y) {
    ui::Node* top = nullptr;
    walk(root, Frame{}, x, y, top);
    return top;
}

void Pointer::down(ui::Node& root, float x, float y) {
    pressed_ = hit_test(root, x, y);
    if (pressed_) tell(pressed_, true);
}

bool Pointer::up(platform::Host& host, ui::Node& root, float x, float y) {
    ui::Node* was = pressed_;
    pressed_ = nullptr;
    if (!was) return false;
    ui::Node* now = hit_test(root, x, y);
    tell(was, false);
    if (now != was) return false;
    return host.press(was);
}

void Pointer::cancel() {
    if (pressed_) tell(pressed_, false);
    pressed_ = nullptr;
}

}  // namespace fz::front
