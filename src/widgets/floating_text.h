// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Floating labels (combat numbers, messages) and the fade-out of fighter cards.
#pragma once

#include <cstddef>

#include "platform/ui.h"

namespace fz {

// Floating messages on screen at once: a message plate is 76 units tall and the screen
// 1920, so more than 25 at a time are never all seen apart. Past this the one shown
// longest ends early and its copy takes the new message.
inline constexpr std::size_t kMostMessages = 25;

// Moves a shown label up `rise` a tick from its start and hides it after max_jc ticks.
class text_dis final : public ui::BehaviourOf<text_dis> {
  public:
    ui::Node* tt_dis = nullptr;  // the label whose panel group is driven (own node if unset)
    int jc = 0;
    float y_qs = 0;
    float x_qs = 0;
    float yxx = 0;
    int max_jc = 50;
    float rise = 1.5f;  // a notice that must be read stays nearly still

    text_dis() {
        screen_only = true;
        floats = true;
    }
    void awake() override;
    void fixed_tick() override;
    std::unique_ptr<ui::Behaviour> clone() const override;
};

// Fades a card's panel group by 0.03 a tick while js is 1.
class jianyin2 final : public ui::BehaviourOf<jianyin2> {
  public:
    ui::Node* but = nullptr;  // the faded object (own node if unset)
    int js = -1;

    void awake() override;
    void fixed_tick() override;
    std::unique_ptr<ui::Behaviour> clone() const override;
};

}  // namespace fz
