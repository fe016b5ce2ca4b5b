// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the character's own rewards float. The screen design may give the drops (fruit, the
// full-map notice) and each growth weapon a lane of their own, clear of the cards; where it
// gives none they rise from the character's card.
#pragma once

#include <array>
#include <functional>

#include "platform/ui.h"

namespace fz {

struct RewardLanes {
    static inline ui::Node* drops = nullptr;
    // One per kill-levelled weapon, in the order victories grow them.
    static inline std::array<ui::Node*, 4> weapons{};

    // Told of every combat number as it is shown (the screen design places it at once).
    static inline std::function<void(ui::Node*)> shown;

    static void reset() {
        drops = nullptr;
        weapons = {};
        shown = nullptr;
    }
};

}  // namespace fz
