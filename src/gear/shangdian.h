// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The shop: six offers, the offer list, the detail panel and buying.
#pragma once

#include <string>
#include <vector>

#include "platform/ui.h"
#include "state/tables/shangdian_table.h"

namespace fz {

// What stands between the player and an offer now.
struct OfferReach {
    int owned = 0;            // the level held of the piece sold, 0 when none is held
    int cap = 0;              // the piece's highest level
    bool locked = false;      // a 极品 offer before 魔*曹操 is beaten
    bool gold_short = false;  // less gold than the price
    bool bag_full = false;    // a piece not held, and six pieces in the bag
};

struct shangdian {
    static inline const std::vector<shangdian_gouzao>& shangdian_gouzao_sz = kShangdianTable;
    static inline std::vector<ui::Node*> shangdian_button_sz;
    static inline int gm_int = 0;

    static void shangdian_dis();
    static void shangdian_xq(int x);
    static void shangdian_goumai();
    static OfferReach reach(int offer);
    // What unlocks the 极品 offers.
    static constexpr const char* kUnlock = "击败魔*曹操后解锁";
    static void reset();
};

}  // namespace fz
