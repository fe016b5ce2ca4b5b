// The shop: six offers, the offer list, the detail panel and buying.
#pragma once

#include <string>
#include <vector>

#include "platform/ui.h"

namespace fz {

struct shangdian_gouzao {
    std::string name;
    std::string miaoshu;
    std::string jiage;
    std::string add_str;
};

struct shangdian {
    static inline std::vector<shangdian_gouzao> shangdian_gouzao_sz;
    static inline std::vector<ui::Node*> shangdian_button_sz;
    static inline int gm_int = 0;

    static void chushihua_shangdian();
    static void shangdian_dis();
    static void shangdian_xq(int x);
    static void shangdian_goumai();
    static void reset();
};

}  // namespace fz
