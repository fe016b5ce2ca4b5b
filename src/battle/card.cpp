// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Lookups on fighter cards; a card missing a part is a fault of the screen design.
#include "battle/card.h"

#include <stdexcept>

namespace fz {

battle* card_fighter(ui::Node* card) {
    auto* b = card->get<battle>();
    if (!b) throw std::logic_error("fighter card without a fighter: " + card->name);
    return b;
}

jianyin2* card_fade(ui::Node* card) {
    auto* j = card->get<jianyin2>();
    if (!j) throw std::logic_error("fighter card without a fade: " + card->name);
    return j;
}

}  // namespace fz
