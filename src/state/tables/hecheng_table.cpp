// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The forge's recipes, one literal row per recipe in the panel's order.
#include "state/tables/hecheng_table.h"

#include <iterator>

namespace fz {

namespace {
using enum RecipeKind;
using Z = Zid;
using W = Wid;

// Kept one row a line (two for a roll's texts), as the table reads.
// clang-format off
constexpr hecheng_gouzao kRows[] = {
    // 0 tunhong: 吞虹剑
    {.kind = craft, .result = Z::tunhong, .gold = 1000, .parts = {Z::tiejian, Z::toukui, Z::kaijia, Z::qixue}},
    // 1 panshi: 磐石
    {.kind = craft, .result = Z::panshi, .gold = 1000, .parts = {Z::tiejian, Z::toukui, Z::kaijia, Z::kuanggu}},
    // 2 zhuiyue: 追月弓
    {.kind = craft, .result = Z::zhuiyue, .gold = 1000, .parts = {Z::tiejian, Z::toukui, Z::kaijia, Z::xunjie}},
    // 3 yuqiang: 遇强则强
    {.kind = craft, .result = Z::yuqiang, .gold = 10000, .stone = W::dragon_stone, .stones = 10, .parts = {Z::tunhong, Z::panshi, Z::zhuiyue, Z::none}},
    // 4 longdan: 龙胆
    {.kind = craft, .result = Z::longdan, .stone = W::dragon_stone, .stones = 5, .parts = {Z::qixue, Z::kuanggu, Z::xunjie, Z::none}},
    // 5 yuqiang_up: 遇强则强 a level up
    {.kind = upgrade, .result = Z::yuqiang, .stage = Z::yuqiang, .parts = {Z::longdan, Z::none, Z::none, Z::none},
     .bad_part = "合成失败,龙胆不符合要求!", .not_found = "合成失败,没找到神器遇强则强!", .at_top = "合成失败,神器遇强则强已经最高级啦!", .success = "升级成功!神器等级+1!", .failure = "升级失败!,龙胆已销毁!"},
    // 6 jueshi: 绝世好剑
    {.kind = craft, .result = Z::jueshi, .gold = 10000, .parts = {Z::jipin_jian, Z::jipin_kui, Z::jipin_jia, Z::fangtian}, .kind_first = true},
    // 7 jueshi_2: 绝世好剑Ⅱ
    {.kind = fusion, .result = Z::jueshi_2, .stage = Z::jueshi, .stone = W::fusion_stone, .stones = 5, .parts = {Z::fangtian, Z::none, Z::none, Z::none},
     .bad_part = "融合失败,方天戟不符合要求!", .not_found = "融合失败,没找到神器绝世好剑!", .success = "融合成功!绝世好剑Ⅱ!", .failure = "融合失败!,方天戟已销毁!"},
    // 8 jueshi_3: 绝世好剑Ⅲ
    {.kind = fusion, .result = Z::jueshi_3, .stage = Z::jueshi_2, .stone = W::fusion_stone, .stones = 5, .parts = {Z::kuanggu, Z::none, Z::none, Z::none},
     .bad_part = "融合失败,狂骨不符合要求!", .not_found = "融合失败,没找到神器绝世好剑Ⅱ!", .success = "融合成功!绝世好剑Ⅲ!", .failure = "融合失败!,材料已销毁!"},
    // 9 jueshi_4: 绝世好剑Ⅳ
    {.kind = fusion, .result = Z::jueshi_4, .stage = Z::jueshi_3, .stone = W::fusion_stone, .stones = 5, .parts = {Z::kuanggu, Z::none, Z::none, Z::none},
     .bad_part = "融合失败,狂骨不符合要求!", .not_found = "融合失败,没找到神器绝世好剑Ⅲ!", .success = "融合成功!绝世好剑Ⅳ!", .failure = "融合失败!,材料已销毁!"},
    // 10 jueshi_5: 绝世好剑Ⅴ
    {.kind = fusion, .result = Z::jueshi_5, .stage = Z::jueshi_4, .stone = W::fusion_stone, .stones = 5, .parts = {Z::qixue, Z::none, Z::none, Z::none},
     .bad_part = "融合失败,泣血不符合要求!", .not_found = "融合失败,没找到神器绝世好剑Ⅳ!", .success = "融合成功!绝世好剑Ⅴ!", .failure = "融合失败!,材料已销毁!"},
    // 11 jueshi_6: 绝世好剑Ⅵ
    {.kind = fusion, .result = Z::jueshi_6, .stage = Z::jueshi_5, .stone = W::fusion_stone, .stones = 5, .parts = {Z::qixue, Z::none, Z::none, Z::none},
     .bad_part = "融合失败,泣血不符合要求!", .not_found = "融合失败,没找到神器绝世好剑Ⅴ!", .success = "融合成功!绝世好剑Ⅵ!", .failure = "融合失败!,材料已销毁!"},
};
// clang-format on
static_assert(std::size(kRows) == kHechengCount, "Recipe names every row, and only those");

constexpr std::array<hecheng_gouzao, kHechengCount> as_array() {
    std::array<hecheng_gouzao, kHechengCount> out{};
    for (std::size_t i = 0; i < kHechengCount; ++i) out[i] = kRows[i];
    return out;
}
}  // namespace

const std::array<hecheng_gouzao, kHechengCount> kHechengTable = as_array();

}  // namespace fz
