// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Items: the ten-row catalogue, counts (gold is item 0), the item list and fruit use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "state/tables/wupin_table.h"

namespace fz {

struct wupin {
    static inline const std::vector<wupin_gouzao>& wupin_gouzao_sz = kWupinTable;
    static inline std::vector<int> wp_sy_sz;
    static inline std::vector<int> wp_list;
    static inline int wp_int = 0;
    static inline std::vector<ui::Node*> wupin_button_sz;
    // The player has been told this run that the gold is at its maximum.
    static inline bool gold_full_told = false;

    static void chushihua_wupin();
    // Adds to a count; the count stops at the ends of the 32-bit range.
    static void add_wp(int wid, int add_sz);
    // How much more the count can take before it stops.
    static int64_t room(int wid);
    // "金币已满!" once a run: more gold was won than the purse holds.
    static void tell_gold_full();
    static void wupin_dis();
    static void wupin_xq(int xx);
    static void wupin_sy();
    static void reset();
};

}  // namespace fz
