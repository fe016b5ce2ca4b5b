// The world: the 38-row map table, the map display and its neighbours.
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

struct ditu {
    static inline std::vector<ditu_gouzao> ditu_gouzao_sz;

    static void chushihua_ditu();
    static void ditu_dis();
    static void reset();
};

}  // namespace fz
