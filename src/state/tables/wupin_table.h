// The item catalogue: ten rows, fixed for the whole run. A row's position is the item id
// (gold is item 0; 2 to 5 are the fruits).
#pragma once

#include <string>
#include <vector>

namespace fz {

struct wupin_gouzao {
    std::string name;
    std::string miaoshu;
};

extern const std::vector<wupin_gouzao> kWupinTable;

}  // namespace fz
