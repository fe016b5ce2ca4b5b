// Lookups on fighter cards; a card missing a part is a fault of the screen design.
#include "battle/card.h"

#include <stdexcept>

namespace fz {

namespace {
bool is_kind(const ui::Node& n, ui::Kind kind) {
    switch (kind) {
        case ui::Kind::button:
            return n.button.has_value();
        case ui::Kind::image:
            return n.image.has_value();
        case ui::Kind::label:
            return n.label.has_value();
    }
    return false;
}

ui::Node* walk(ui::Node* n, ui::Kind kind, size_t& left) {
    if (is_kind(*n, kind)) {
        if (left == 0) return n;
        --left;
    }
    for (auto& c : n->children())
        if (ui::Node* hit = walk(c.get(), kind, left)) return hit;
    return nullptr;
}
}  // namespace

ui::Node* nth_of_kind(ui::Node* n, ui::Kind kind, size_t k) {
    size_t left = k;
    ui::Node* hit = walk(n, kind, left);
    if (!hit)
        throw std::logic_error("fighter card " + n->name + " lacks a part at " + std::to_string(k));
    return hit;
}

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
