// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Press scaling: a button shrinks to 90 % while a pointer is held down on it.
#pragma once

#include "platform/ui.h"

namespace fz {

class suofang : public ui::BehaviourOf<suofang> {
  public:
    ui::Vec3 originalScale;
    ui::Vec3 pressedScale;
    ui::Node* button = nullptr;  // the button on the same control, found on waking
    ui::Node* tf = nullptr;      // what is scaled: the own control unless the design sets one

    suofang() = default;
    // A copy scales its own control, not the one it was copied from.
    suofang(const suofang& other);
    suofang& operator=(const suofang&) = delete;

    void awake() override;
    void pointer_down() override;
    void pointer_up() override;
    // Takes itself off the control for good, leaving the scale as it is.
    void on_disable() override;
};

}  // namespace fz
