// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The equipment catalogue, in id order. A row: kind, name, description, level cap, kill
// experience per level, quality, gain per level of each of the eight attributes.
#include "state/tables/zhuangbei_table.h"

#include <cstddef>
#include <iterator>
#include <utility>

namespace fz {

namespace {
constexpr const char* kSword = "基础的攻击武器,升级后可以增加攻击力,重复购买可以升级.";
constexpr const char* kHelm = "基础的防御头盔,升级后可以增加防御力,重复购买可以升级.";
constexpr const char* kArmour = "基础的防御铠甲,升级后可以增加血量,重复购买可以升级.";
constexpr const char* kAllAttack = "全能性攻击装备.";
constexpr const char* kAllDefence = "全能防御装备.";
constexpr const char* kAllHp = "全能血量装备.";
constexpr const char* kLifeSteal = "基础的吸血装备,可以通过杀敌来升级.";
constexpr const char* kCritical = "基础的暴击装备,可以通过杀敌来升级.";
constexpr const char* kSpeed = "基础的速度装备,可以通过杀敌来升级.";
constexpr const char* kTrueDamage = "基础的真伤装备,可以通过杀敌来升级.";
constexpr const char* kLongdan = "可以给遇强则强升级.";

struct Row {
    const char* leixing;
    const char* name;
    const char* miaoshu;
    const char* max_level;
    const char* need_jy;
    int pz;
    std::array<const char*, 8> add_sx;
};

// Kept one row a line, as the table reads.
// clang-format off
constexpr Row kRows[] = {
    {"0", "铁剑", kSword, "25", "0", 0, {"12", "0", "0", "0", "0", "0", "0", "0"}},  // 0 tiejian
    {"1", "头盔", kHelm, "25", "0", 0, {"0", "3", "0", "0", "0", "0", "0", "0"}},  // 1 toukui
    {"2", "铠甲", kArmour, "25", "0", 0, {"0", "0", "60", "0", "0", "0", "0", "0"}},  // 2 kaijia
    {"3", "泣血", kLifeSteal, "10", "50", 1, {"0", "0", "0", "1", "0", "0", "0", "0"}},  // 3 qixue
    {"4", "吞虹剑", kAllAttack, "1", "0", 2, {"300", "25", "500", "10", "0", "0", "0", "0"}},  // 4 tunhong
    {"5", "狂骨", kCritical, "10", "50", 1, {"0", "0", "0", "0", "1", "0", "0", "0"}},  // 5 kuanggu
    {"6", "磐石", kAllHp, "1", "0", 2, {"100", "25", "1500", "0", "10", "0", "0", "0"}},  // 6 panshi
    {"7", "迅捷", kSpeed, "10", "50", 1, {"0", "0", "0", "0", "0", "1", "0", "0"}},  // 7 xunjie
    {"8", "追月弓", kAllDefence, "1", "0", 2, {"100", "75", "500", "0", "0", "10", "0", "0"}},  // 8 zhuiyue
    {"9", "遇强则强", kAllDefence, "3", "0", 3, {"500", "125", "2500", "10", "10", "8", "10", "0"}},  // 9 yuqiang
    {"10", "龙胆", kLongdan, "1", "0", 3, {"0", "0", "0", "0", "0", "0", "0", "0"}},  // 10 longdan
    {"11", "极品剑", kSword, "25", "0", 1, {"60", "0", "0", "0", "0", "0", "0", "0"}},  // 11 jipin_jian
    {"12", "极品盔", kHelm, "25", "0", 1, {"0", "20", "0", "0", "0", "0", "0", "0"}},  // 12 jipin_kui
    {"13", "极品甲", kArmour, "25", "0", 1, {"0", "0", "300", "0", "0", "0", "0", "0"}},  // 13 jipin_jia
    {"14", "方天戟", kTrueDamage, "10", "50", 1, {"0", "0", "0", "0", "0", "0", "0", "1"}},  // 14 fangtian
    // The 绝世好剑 family shares one kind; each stage is its own row.
    {"15", "绝世好剑", kAllAttack, "1", "0", 3, {"1500", "250", "3500", "0", "0", "0", "0", "10"}},  // 15 jueshi
    {"15", "绝世好剑Ⅱ", kAllAttack, "1", "0", 3, {"1500", "250", "3500", "0", "0", "0", "0", "20"}},  // 16 jueshi_2
    {"15", "绝世好剑Ⅲ", kAllAttack, "1", "0", 3, {"1500", "250", "3500", "0", "10", "0", "0", "20"}},  // 17 jueshi_3
    {"15", "绝世好剑Ⅳ", kAllAttack, "1", "0", 3, {"1500", "250", "3500", "0", "20", "0", "0", "20"}},  // 18 jueshi_4
    {"15", "绝世好剑Ⅴ", kAllAttack, "1", "0", 3, {"1500", "250", "3500", "10", "20", "0", "0", "20"}},  // 19 jueshi_5
    {"15", "绝世好剑Ⅵ", kAllAttack, "1", "0", 3, {"1500", "250", "3500", "20", "20", "0", "0", "20"}},  // 20 jueshi_6
};
// clang-format on
static_assert(std::size(kRows) == +Zid::count, "Zid names every row, and only those");

std::vector<gouzao_zb> build() {
    std::vector<gouzao_zb> rows;
    for (const Row& r : kRows) {
        gouzao_zb z{r.leixing, r.name, r.miaoshu, r.max_level, r.need_jy, r.pz, {}};
        for (size_t k = 0; k < z.add_sx.size(); ++k) z.add_sx[k] = r.add_sx[k];
        rows.push_back(std::move(z));
    }
    return rows;
}
}  // namespace

const std::vector<gouzao_zb> kZhuangbeiTable = build();

}  // namespace fz
