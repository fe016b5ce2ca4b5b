// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The item catalogue: ten rows, fixed for the whole run. A row's position is the item id and
// the place of its count in the record's wp_sz, so the order is part of the save format.
#pragma once

#include <string>
#include <vector>

namespace fz {

// The item ids, in the catalogue's order. Reach a count as `wp_sz.at(+Wid::gold)`.
enum class Wid : int {
    gold = 0,           // 金币
    heijin = 1,         // 黑金
    attack_fruit = 2,   // 攻击果实: the fruits, 2 to 5, are what victories drop
    hp_fruit = 3,       // 血量果实
    defence_fruit = 4,  // 防御果实
    exp_fruit = 5,      // 经验果实
    baijing = 6,        // 白晶
    lingchu = 7,        // 灵锄
    dragon_stone = 8,   // 龙魂晶石, spent by the forge
    fusion_stone = 9,   // 融合石, spent by the forge
    count = 10
};

constexpr int operator+(Wid w) {
    return static_cast<int>(w);
}

struct wupin_gouzao {
    std::string name;
    std::string miaoshu;
};

extern const std::vector<wupin_gouzao> kWupinTable;

}  // namespace fz
