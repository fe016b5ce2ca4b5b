// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The forge's twelve recipes, fixed for the whole run. A row's position is the recipe
// number: the forge panel's button k runs recipe k - 1.
#pragma once

#include <array>
#include <cstddef>

#include "state/tables/wupin_table.h"
#include "state/tables/zhuangbei_table.h"

namespace fz {

// The recipe numbers, in the panel's order.
enum class Recipe : int {
    tunhong = 0,     // 吞虹剑
    panshi = 1,      // 磐石
    zhuiyue = 2,     // 追月弓
    yuqiang = 3,     // 遇强则强
    longdan = 4,     // 龙胆
    yuqiang_up = 5,  // 遇强则强 one level up, by chance
    jueshi = 6,      // 绝世好剑
    jueshi_2 = 7,    // the fusions, each one stage of the family on, by chance
    jueshi_3 = 8,
    jueshi_4 = 9,
    jueshi_5 = 10,
    jueshi_6 = 11,
    count = 12
};

constexpr int operator+(Recipe r) {
    return static_cast<int>(r);
}

// A craft makes a new piece of its parts; an upgrade raises the piece held a level and a
// fusion replaces the stage held with the next, both by a roll that costs the parts (and the
// stones) whatever it gives.
enum class RecipeKind { craft, upgrade, fusion };

struct hecheng_gouzao {
    RecipeKind kind = RecipeKind::craft;
    Zid result = Zid::none;  // the piece made; the piece raised by an upgrade
    Zid stage = Zid::none;   // the piece held that an upgrade raises or a fusion replaces
    int gold = 0;            // spent; 0: gold is not asked for
    Wid stone = Wid::dragon_stone;
    int stones = 0;  // of `stone`, spent; 0: not asked for
    // Each must pass the requirement test (the piece's kind at its top level) and is
    // destroyed; Zid::none fills the row.
    std::array<Zid, 4> parts{Zid::none, Zid::none, Zid::none, Zid::none};
    bool kind_first = false;  // a craft's one-of-a-kind test runs before its part tests
    // A roll's own texts: a part that fails its test, the stage not held, the stage at its
    // top (an upgrade), the roll won and lost. A craft's texts are made of the names.
    const char* bad_part = "";
    const char* not_found = "";
    const char* at_top = "";
    const char* success = "";
    const char* failure = "";
};

inline constexpr std::size_t kHechengCount = +Recipe::count;
extern const std::array<hecheng_gouzao, kHechengCount> kHechengTable;

}  // namespace fz
