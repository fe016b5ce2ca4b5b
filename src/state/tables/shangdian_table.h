// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The shop's six offers, fixed for the whole run. A row's position is the offer number (the
// offer list's button k).
#pragma once

#include <string>
#include <vector>

#include "state/tables/zhuangbei_table.h"

namespace fz {

// The offer numbers, in the list's order.
enum class Offer : int {
    tiejian = 0,
    toukui = 1,
    kaijia = 2,
    jipin_jian = 3,  // the 极品 offers: on sale once 魔*曹操 is beaten
    jipin_kui = 4,
    jipin_jia = 5,
    count = 6
};

constexpr int operator+(Offer o) {
    return static_cast<int>(o);
}

struct shangdian_gouzao {
    std::string name;
    std::string miaoshu;
    std::string jiage;
    std::string add_str;
    Zid piece = Zid::none;  // the equipment sold
    int jieduan = 0;        // the stage the record must have reached to buy it; 0 for any
};

extern const std::vector<shangdian_gouzao> kShangdianTable;

}  // namespace fz
