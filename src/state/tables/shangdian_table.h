// The shop's six offers, fixed for the whole run. A row's position is the offer number.
#pragma once

#include <string>
#include <vector>

namespace fz {

struct shangdian_gouzao {
    std::string name;
    std::string miaoshu;
    std::string jiage;
    std::string add_str;
};

extern const std::vector<shangdian_gouzao> kShangdianTable;

}  // namespace fz
