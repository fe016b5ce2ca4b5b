// The map table: 38 maps on an integer grid, fixed for the whole run. A row's position is
// the map index the save stores (juese_data.ditu_in) and the place of its drop counters, so
// the order is part of the save format.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace fz {

struct ditu_gouzao {
    std::string name;
    int x = 0;
    int y = 0;
    std::string gw_nandu;
    std::string gw_name;
    std::optional<std::string> shuoming;
    std::string diao_style;
    std::string diao_id;
    std::string diao_lv;
    int id = -1;
    std::array<int, 4> id_sz{-1, -1, -1, -1};
};

extern const std::vector<ditu_gouzao> kDituTable;

}  // namespace fz
