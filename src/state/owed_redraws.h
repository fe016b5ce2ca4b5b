// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Redraws that only keep the screen current (a list drawn anew, a card's hit-point line)
// wait while time away is played: nobody sees them, and a long catch-up would spend much of
// its time on them. Each one skipped meanwhile is owed once and done when the catch-up ends,
// so the player comes back to the screen that playing the time in full leaves. Only what
// nothing of the game reads may wait here: the record, the fights and the random source go
// on as ever.
#pragma once

#include <algorithm>
#include <vector>

#include "state/tally.h"

namespace fz {

struct OwedRedraws {
    using Redraw = void (*)();

    // While time away is played: notes `redraw` as owed and answers true, and the caller
    // leaves its drawing for later. Otherwise false, and the caller draws now.
    static bool defer(Redraw redraw) {
        if (!AwayClock::catching_up) return false;
        if (std::find(owed_.begin(), owed_.end(), redraw) == owed_.end()) owed_.push_back(redraw);
        return true;
    }
    // Does each owed redraw once, in the order first owed; called once the catch-up is over.
    static void settle() {
        std::vector<Redraw> due;
        due.swap(owed_);
        for (Redraw r : due) r();
    }
    static bool pending() { return !owed_.empty(); }
    // The screen they would draw on is gone (a reset): nothing is owed to it.
    static void drop() { owed_.clear(); }

  private:
    static inline std::vector<Redraw> owed_;
};

}  // namespace fz
