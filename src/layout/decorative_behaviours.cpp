// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Which controls carry the decorative behaviours, and with which settings.
#include "layout/decorative_behaviours.h"

#include <memory>

#include "state/slots.h"
#include "widgets/no_break_space.h"
#include "widgets/suofang.h"
#include "widgets/text_gradient.h"

namespace fz::layout {

namespace {
void press_scaling(Node* b) {
    b->add_behaviour(std::make_unique<suofang>());
}

// A list entry sinks a little while pressed. Unlike the press scaling it stays through the
// lists' redraws, which deactivate every entry, and a copy of the template carries it too.
class ListPress : public ui::BehaviourOf<ListPress> {
  public:
    void pointer_down() override { node()->edit_scale() = {0.94f, 0.94f, 1}; }
    void pointer_up() override { node()->edit_scale() = {1, 1, 1}; }
    void on_disable() override { node()->edit_scale() = {1, 1, 1}; }
};

void keep_spaces(Node* label) {
    label->add_behaviour(std::make_unique<NonBreakingSpaceTextComponent>());
}
}  // namespace

void decorate() {
    const auto& B = zhuye::arry_but;
    const auto& I = zhuye::arry_image;
    const auto& T = zhuye::arry_text;

    // Buttons one presses. Full-screen panels are left alone: a whole screen shrinking
    // under the finger reads as a glitch, not a press.
    for (but i : {but::map_north, but::map_south, but::map_west, but::map_east, but::use_item,
                  but::open_shop, but::buy, but::sell, but::challenge, but::open_forge, but::start,
                  but::open_help, but::close_help})
        press_scaling(B.at(+i));
    auto forge = B.at(+but::forge)->buttons();
    for (size_t i = 1; i < forge.size(); ++i) press_scaling(forge[i]);
    auto bag = I.at(+image::bag)->buttons();
    for (size_t i = 0; i < bag.size() && i < 6; ++i) press_scaling(bag[i]);
    // The item and shop templates press in their own way: their lists deactivate every
    // entry on each redraw, and press scaling leaves a control for good at its first
    // deactivation.
    for (but i : {but::item_template, but::offer_template})
        B.at(+i)->add_behaviour(std::make_unique<ListPress>());
    if (auto close = I.at(+image::stage_message)->buttons(); !close.empty())
        press_scaling(close.front());

    // "name ID:n" and the hint must not break at their spaces.
    keep_spaces(T.at(+text::map_label));
    keep_spaces(T.at(+text::hint));

    // The opening title in gold, pale at the top.
    Node* opening = B.at(+but::opening);
    auto titles = opening->labels();
    if (!titles.empty()) {
        auto* g = titles.front()->add_behaviour(std::make_unique<UICustomTextGradient>());
        g->topColor = {255, 244, 214, 255};
        g->bottomColor = {196, 128, 40, 255};
        g->center = 0.45f;
    }
}

}  // namespace fz::layout
