// Equipment: the 21-row catalogue, the six-slot bag, the detail panel and selling.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "state/tables/zhuangbei_table.h"

namespace fz {

struct zhuangbei {
    static inline const std::vector<gouzao_zb>& zhuangbei_gouzao_sz = kZhuangbeiTable;
    static const std::array<std::string, 8> shuxing_name;
    static const std::array<std::string, 6> shengji_name;
    static inline int int_zhuangbei = 0;

    static bool add_zb(const std::string& zid);
    static void zhuangbei_dis();
    static void zhuangbei_xq(int xx);
    static void zhuangbei_cs();
    static void reset();

    // The catalogue row a stored id names; throws when the id is no number or no row.
    static const gouzao_zb& catalogue_row(const std::string& zid);
};

}  // namespace fz
