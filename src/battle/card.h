// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of a fighter card the battle code reaches: its fighter, its fade, and its
// children by name (state/panel_children.h).
#pragma once

#include "battle/battle.h"
#include "platform/ui.h"
#include "state/panel_children.h"
#include "widgets/floating_text.h"

namespace fz {

battle* card_fighter(ui::Node* card);
jianyin2* card_fade(ui::Node* card);
inline ui::Node* card_bar(ui::Node* card) {
    return image_of(card, card_image::bar);
}
inline ui::Node* card_anchor(ui::Node* card) {
    return image_of(card, card_image::anchor);
}
inline ui::Node* card_hp_text(ui::Node* card) {
    return text_of(card, card_text::hp);
}

}  // namespace fz
