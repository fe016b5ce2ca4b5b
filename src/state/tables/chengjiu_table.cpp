// The achievement catalogue, one row an achievement, in the panel's order.
#include "state/tables/chengjiu_table.h"

#include <string_view>

#include "state/tables/ditu_table.h"

namespace fz {

namespace {
constexpr bool hidden = true;
using M = Measure;

// "到过全部38张地图" with the number of maps of the table, written when this compiles.
constexpr auto kAllMapsLine = [] {
    constexpr std::string_view before = "到过全部", after = "张地图";
    std::array<char, 64> out{};
    size_t at = 0;
    for (char c : before) out[at++] = c;
    char digits[12]{};
    int n = 0;
    for (int v = kDituCount; v > 0; v /= 10) digits[n++] = static_cast<char>('0' + v % 10);
    while (n > 0) out[at++] = digits[--n];
    for (char c : after) out[at++] = c;
    return out;
}();

// Kept one row a line, as the table reads.
// clang-format off
constexpr std::array<chengjiu_gouzao, kChengjiuCount> kRows{{
    {"kills_100", "初露锋芒", "累计击败100个敌人", M::kills, 100},
    {"kills_1k", "百战之士", "累计击败1,000个敌人", M::kills, 1'000},
    {"kills_10k", "万人敌", "累计击败10,000个敌人", M::kills, 10'000},
    {"kills_100k", "千军辟易", "累计击败100,000个敌人", M::kills, 100'000},
    {"kills_1m", "所向披靡", "累计击败1,000,000个敌人", M::kills, 1'000'000},
    {"kills_10m", "战神降世", "累计击败10,000,000个敌人", M::kills, 10'000'000},
    {"gold_10k", "小有积蓄", "战斗累计获得10,000金币", M::gold, 10'000},
    {"gold_100k", "家财万贯", "战斗累计获得100,000金币", M::gold, 100'000},
    {"gold_1m", "富甲一方", "战斗累计获得1,000,000金币", M::gold, 1'000'000},
    {"gold_10m", "金山银海", "战斗累计获得10,000,000金币", M::gold, 10'000'000},
    {"level_10", "初出茅庐", "角色达到10级", M::level, 10},
    {"level_50", "崭露头角", "角色达到50级", M::level, 50},
    {"level_100", "百炼成钢", "角色达到100级", M::level, 100},
    {"level_500", "名震一方", "角色达到500级", M::level, 500},
    {"level_1000", "威震华夏", "角色达到1,000级", M::level, 1'000},
    {"level_5000", "超凡入圣", "角色达到5,000级", M::level, 5'000},
    {"maps_5", "游历四方", "到过5张地图", M::maps, 5},
    {"maps_10", "踏遍山河", "到过10张地图", M::maps, 10},
    {"maps_20", "行军万里", "到过20张地图", M::maps, 20},
    // Saved records keep the id (lixian.earned), so it stays "maps_38" from the days of 38
    // maps whatever the table holds; the goal and its line follow the table: it asks for
    // every map there is.
    {"maps_38", "天下尽览", kAllMapsLine.data(), M::maps, kDituCount},
    {"boss_30", "苍天已死", "在黄巾寨击败妖道张角", M::boss, 1, 30},
    {"boss_31", "人中吕布", "在濮阳火狱击败吕布", M::boss, 1, 31},
    {"boss_32", "官渡之胜", "在官渡击败袁绍", M::boss, 1, 32},
    {"boss_33", "长坂英雄", "在鬼嚎坡击败赵云", M::boss, 1, 33},
    {"boss_35", "江东易主", "在建业王座击败孙权", M::boss, 1, 35},
    {"boss_36", "火烧连营", "在赤壁火舟击败周瑜", M::boss, 1, 36},
    {"stage_34", "赤壁破魔", "击败阶段首领魔*曹操,进入第二阶段", M::boss, 1, 34},
    {"stage_37", "星落五丈", "击败阶段首领魂·诸葛亮,通关", M::boss, 1, 37},
    {"crafts_1", "初试锻造", "在铁匠铺成功合成或升级1次", M::crafts, 1},
    {"crafts_10", "能工巧匠", "在铁匠铺成功合成或升级10次", M::crafts, 10},
    {"fusions_1", "融会贯通", "成功融合绝世好剑1次", M::fusions, 1},
    {"fusions_5", "神兵大成", "成功融合绝世好剑5次", M::fusions, 5},
    {"fruit_10", "尝鲜", "累计食用10个果实", M::fruit, 10},
    {"fruit_100", "果腹", "累计食用100个果实", M::fruit, 100},
    {"fruit_1000", "百果之王", "累计食用1,000个果实", M::fruit, 1'000},
    {"capped_1", "千锤百炼", "一件装备达到等级上限", M::capped, 1},
    {"capped_3", "精益求精", "三件装备同时达到等级上限", M::capped, 3},
    {"capped_6", "登峰造极", "六件装备同时达到等级上限", M::capped, 6},
    {"away_1", "挂机初体验", "离线收益累计1小时", M::away_hours, 1},
    {"away_10", "运筹帷幄", "离线收益累计10小时", M::away_hours, 10},
    {"away_100", "决胜千里", "离线收益累计100小时", M::away_hours, 100},
    {"unbeaten_24", "常胜将军", "24小时游戏时间内没有战败", M::unbeaten, 24},
    {"defeats_100", "屡败屡战", "累计战败100次", M::defeats, 100, -1, hidden},
    {"forge_fail_1", "功亏一篑", "融合或升级神器时失手", M::forge_fails, 1, -1, hidden},
    {"purse_1m", "富可敌国", "同时持有1,000,000金币", M::purse, 1'000'000, -1, hidden},
}};
// clang-format on

constexpr bool ids_unique() {
    for (size_t i = 0; i < kChengjiuCount; ++i)
        for (size_t j = i + 1; j < kChengjiuCount; ++j)
            if (std::string_view(kRows[i].id) == kRows[j].id) return false;
    return true;
}
// The record keeps earned achievements by id: two rows with one id would share a date.
static_assert(ids_unique());

constexpr bool boss_rows_name_maps() {
    for (const chengjiu_gouzao& r : kRows)
        if ((r.measure == M::boss) != (r.map >= 0) || r.map >= kDituCount) return false;
    return true;
}
// Which map a boss row means is checked against the map table by the tests.
static_assert(boss_rows_name_maps(), "a boss row, and only it, names a map of the table");
}  // namespace

const std::array<chengjiu_gouzao, kChengjiuCount> kChengjiuTable = kRows;

}  // namespace fz
