// The parts of a fighter card the battle code reaches by position: its fighter, its fade,
// the hit-point bar (image 2), the anchor of combat numbers (image 9) and its labels.
#pragma once

#include "battle/battle.h"
#include "platform/ui.h"
#include "widgets/floating_text.h"

namespace fz {

// The k-th node of a kind on and under `n` in hierarchy order, without building the list.
ui::Node* nth_of_kind(ui::Node* n, ui::Kind kind, size_t k);

battle* card_fighter(ui::Node* card);
jianyin2* card_fade(ui::Node* card);
inline ui::Node* card_bar(ui::Node* card) {
    return nth_of_kind(card, ui::Kind::image, 2);
}
inline ui::Node* card_anchor(ui::Node* card) {
    return nth_of_kind(card, ui::Kind::image, 9);
}
inline ui::Node* card_hp_text(ui::Node* card) {
    return nth_of_kind(card, ui::Kind::label, 0);
}

}  // namespace fz
