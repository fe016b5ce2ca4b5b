// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The item catalogue, one literal row per item in id order: name and description.
#include "state/tables/wupin_table.h"

#include <iterator>

namespace fz {

namespace {
struct Row {
    const char* name;
    const char* miaoshu;
};

// clang-format off
constexpr Row kRows[] = {
    {"金币", "游戏的硬通货币。"},                                    // 0 gold
    {"黑金", "稀有的物品。"},                                        // 1 heijin
    {"攻击果实", "打怪掉落的物品,使用后可以提升2点攻击。"},          // 2 attack_fruit
    {"血量果实", "打怪掉落的物品,使用后可以提升10点血量。"},         // 3 hp_fruit
    {"防御果实", "打怪掉落的物品,使用后可以提升0.5点防御。"},        // 4 defence_fruit
    {"经验果实", "打怪掉落的物品,使用后可以提升1%当前等级经验。"},   // 5 exp_fruit
    {"白晶", "击败水魍后掉落的物品,可以用来提交任务以及升级功法。"}, // 6 baijing
    {"灵锄", "开垦灵田的道具。"},                                    // 7 lingchu
    {"龙魂晶石", "合成神器[遇强则强]的物品。"},                      // 8 dragon_stone
    {"融合石", "提升绝世好剑的石头。"},                              // 9 fusion_stone
};
// clang-format on
static_assert(std::size(kRows) == +Wid::count, "Wid names every row, and only those");

std::vector<wupin_gouzao> build() {
    std::vector<wupin_gouzao> rows;
    for (const Row& r : kRows) rows.push_back({r.name, r.miaoshu});
    return rows;
}
}  // namespace

const std::vector<wupin_gouzao> kWupinTable = build();

}  // namespace fz
