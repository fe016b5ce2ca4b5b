// The shop: six offers, the offer list, the detail panel and buying.
#pragma once

#include <string>
#include <vector>

#include "platform/ui.h"
#include "state/tables/shangdian_table.h"

namespace fz {

struct shangdian {
    static inline const std::vector<shangdian_gouzao>& shangdian_gouzao_sz = kShangdianTable;
    static inline std::vector<ui::Node*> shangdian_button_sz;
    static inline int gm_int = 0;

    static void shangdian_dis();
    static void shangdian_xq(int x);
    static void shangdian_goumai();
    static void reset();
};

}  // namespace fz
