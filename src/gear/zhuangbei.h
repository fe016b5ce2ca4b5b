// Equipment: the 21-row catalogue, the six-slot bag, the detail panel and selling.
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

struct zhuangbei {
    static inline std::vector<gouzao_zb> zhuangbei_gouzao_sz;
    static const std::array<std::string, 8> shuxing_name;
    static const std::array<std::string, 6> shengji_name;
    static inline int int_zhuangbei = 0;

    static void chushihua_zhuangbei();
    static bool add_zb(const std::string& zid);
    static void zhuangbei_dis();
    static void zhuangbei_xq(int xx);
    static void zhuangbei_cs();
    static void reset();

    // The catalogue row a stored id names; throws when the id is no number or no row.
    static const gouzao_zb& catalogue_row(const std::string& zid);
};

}  // namespace fz
