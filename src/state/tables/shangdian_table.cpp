// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The shop's offers, one literal row per offer in order: name, description, price, the
// attribute text of the list (fixed text, not the piece's own gain), the piece sold and the
// stage that opens the offer.
#include "state/tables/shangdian_table.h"

#include <iterator>

namespace fz {

namespace {
constexpr const char* kAtk = "用来增加攻击力的武器,重复购买可以升级.";
constexpr const char* kDef = "用来增加防御力的武器,重复购买可以升级.";
constexpr const char* kHp = "用来增加血量的武器,重复购买可以升级.";

struct Row {
    const char* name;
    const char* miaoshu;
    const char* jiage;
    const char* add_str;
    Zid piece;
    int jieduan;
};

using Z = Zid;
// clang-format off
constexpr Row kRows[] = {
    {"铁剑", kAtk, "100", "攻击力:+12", Z::tiejian, 0},       // 0 tiejian
    {"头盔", kDef, "100", "防御力:+3", Z::toukui, 0},         // 1 toukui
    {"铠甲", kHp, "100", "血量:+60", Z::kaijia, 0},           // 2 kaijia
    {"极品剑", kAtk, "5000", "攻击力:+20", Z::jipin_jian, 1}, // 3 jipin_jian
    {"极品盔", kDef, "5000", "防御力:+5", Z::jipin_kui, 1},   // 4 jipin_kui
    {"极品甲", kHp, "5000", "血量:+100", Z::jipin_jia, 1},    // 5 jipin_jia
};
// clang-format on
static_assert(std::size(kRows) == +Offer::count, "Offer names every row, and only those");

std::vector<shangdian_gouzao> build() {
    std::vector<shangdian_gouzao> rows;
    for (const Row& r : kRows)
        rows.push_back({r.name, r.miaoshu, r.jiage, r.add_str, r.piece, r.jieduan});
    return rows;
}
}  // namespace

const std::vector<shangdian_gouzao> kShangdianTable = build();

}  // namespace fz
