// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The equipment catalogue: 21 rows, fixed for the whole run. A row's position is the
// equipment id (zid) a bag piece stores.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace fz {

// The equipment ids, in the catalogue's order; `none` stands for no piece in a table's row.
enum class Zid : int {
    none = -1,
    tiejian = 0,      // 铁剑
    toukui = 1,       // 头盔
    kaijia = 2,       // 铠甲
    qixue = 3,        // 泣血
    tunhong = 4,      // 吞虹剑
    kuanggu = 5,      // 狂骨
    panshi = 6,       // 磐石
    xunjie = 7,       // 迅捷
    zhuiyue = 8,      // 追月弓
    yuqiang = 9,      // 遇强则强
    longdan = 10,     // 龙胆
    jipin_jian = 11,  // 极品剑
    jipin_kui = 12,   // 极品盔
    jipin_jia = 13,   // 极品甲
    fangtian = 14,    // 方天戟
    jueshi = 15,      // 绝世好剑, the first stage of its family
    jueshi_2 = 16,    // 绝世好剑Ⅱ
    jueshi_3 = 17,
    jueshi_4 = 18,
    jueshi_5 = 19,
    jueshi_6 = 20,  // 绝世好剑Ⅵ, the last
    count = 21
};

constexpr int operator+(Zid z) {
    return static_cast<int>(z);
}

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
