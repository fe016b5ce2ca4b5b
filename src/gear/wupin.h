// Items: the ten-row catalogue, counts (gold is item 0), the item list and fruit use.
#pragma once

#include <string>
#include <vector>

#include "platform/ui.h"

namespace fz {

struct wupin_gouzao {
    std::string name;
    std::string miaoshu;
};

struct wupin {
    static inline std::vector<wupin_gouzao> wupin_gouzao_sz;
    static inline std::vector<int> wp_sy_sz;
    static inline std::vector<int> wp_list;
    static inline int wp_int = 0;
    static inline std::vector<ui::Node*> wupin_button_sz;

    static void chushihua_wupin();
    static void add_wp(int wid, int add_sz);
    static void wupin_dis();
    static void wupin_xq(int xx);
    static void wupin_sy();
    static void reset();
};

}  // namespace fz
