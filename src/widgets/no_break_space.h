// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps a label free of ordinary spaces (each becomes a no-break space), so its line never
// breaks at a space.
#pragma once

#include <string>

#include "platform/ui.h"

namespace fz {

class NonBreakingSpaceTextComponent : public ui::BehaviourOf<NonBreakingSpaceTextComponent> {
  public:
    static inline const std::string no_breaking_space = "\xC2\xA0";  // U+00A0
    ui::Node* text = nullptr;  // the label on the same control, found on waking

    void awake() override;
    void on_label_dirty() override;
};

}  // namespace fz
