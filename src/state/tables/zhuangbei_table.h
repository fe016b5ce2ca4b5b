// The equipment catalogue: 21 rows, fixed for the whole run. A row's position is the
// equipment id (zid) a bag piece stores.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace fz {

struct gouzao_zb {
    std::string leixing;
    std::string name;
    std::string miaoshu;
    std::string max_level;
    std::string need_jy = "0";
    int pz = 0;
    std::array<std::string, 8> add_sx{"0", "0", "0", "0", "0", "0", "0", "0"};
};

extern const std::vector<gouzao_zb> kZhuangbeiTable;

}  // namespace fz
