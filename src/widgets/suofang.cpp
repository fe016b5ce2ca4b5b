// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Press scaling of buttons.
#include "widgets/suofang.h"

namespace fz {

suofang::suofang(const suofang& o)
    : ui::BehaviourOf<suofang>(o),
      originalScale(o.originalScale),
      pressedScale(o.pressedScale),
      tf(o.tf == o.node() ? nullptr : o.tf) {}

void suofang::awake() {
    // Both scales come from the own control even when another transform is scaled.
    originalScale = node()->scale();
    pressedScale = {originalScale.x * 0.9f, originalScale.y * 0.9f, originalScale.z * 0.9f};
    if (!tf) tf = node();
    button = node()->button ? node() : nullptr;
}

void suofang::pointer_down() {
    // Only the button's own setting counts; a panel group that blocks input does not.
    if (removed || !button || !button->button->interactable) return;
    tf->edit_scale() = pressedScale;
}

void suofang::pointer_up() {
    if (removed || !button || !button->button->interactable) return;
    tf->edit_scale() = originalScale;
}

void suofang::on_disable() {
    removed = true;
}

}  // namespace fz
