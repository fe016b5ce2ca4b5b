// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The per-tick floating of labels and fading of cards.
#include "widgets/floating_text.h"

namespace fz {

using ui::Node;

void text_dis::awake() {
    if (!tt_dis) tt_dis = node();
}

std::unique_ptr<ui::Behaviour> text_dis::clone() const {
    auto c = std::make_unique<text_dis>(*this);
    if (tt_dis == node()) c->tt_dis = nullptr;  // a copy drives its own label
    return c;
}

void text_dis::fixed_tick() {
    Node* n = tt_dis ? tt_dis : node();
    float a = n->alpha();
    // Only an alpha of exactly 1 counts as shown; at any other the label neither moves nor ages.
    // From jc 0 with max_jc 50, tick 51 brings jc to 51 and tick 52 hides the label.
    if (jc > max_jc && a == 1.0f) {
        n->edit_group()->alpha = 0;
        n->edit_group()->interactable = false;
        n->edit_group()->blocks = false;
        jc = 0;
        return;
    }
    if (a == 1.0f) {
        ++jc;
        // Measured from the start point, not the last position: at jc 10 and rise 1.5, 15 above
        // y_qs.
        n->edit_pos() = {x_qs + yxx * static_cast<float>(jc), y_qs + rise * static_cast<float>(jc),
                         0};
    }
}

void jianyin2::awake() {
    if (!but) but = node();
}

std::unique_ptr<ui::Behaviour> jianyin2::clone() const {
    auto c = std::make_unique<jianyin2>(*this);
    if (but == node()) c->but = nullptr;
    return c;
}

void jianyin2::fixed_tick() {
    Node* n = but ? but : node();
    // From alpha 1 the 34th step ends just below 0, and the next tick sets js to -1.
    if (n->group() && n->group()->alpha > 0 && js == 1) {
        n->edit_group()->alpha -= 0.03f;
    } else {
        js = -1;
    }
}

}  // namespace fz
