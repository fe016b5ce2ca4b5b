// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The achievement catalogue, one row an achievement, in the panel's order.
#include "state/tables/chengjiu_table.h"

#include <string_view>

#include "state/tables/ditu_table.h"

namespace fz {

namespace {
// Named so that the last value of a row says what it means. Rows are filled by position, so a row
// that sets this has to write the map before it as well: defeats_100, forge_fail_1 and purse_1m
// each give -1 first. A row that stops earlier takes the defaults of chengjiu_gouzao, map -1 and
// not hidden.
constexpr bool hidden = true;
using M = Measure;

// "到过全部38张地图" with the number of maps of the table, written when this compiles.
constexpr auto kAllMapsLine = [] {
    // As string_views the two pieces carry their length in bytes without the terminator, so the
    // loops below copy just the text. In UTF-8 a Chinese character here takes three bytes: 12 for
    // the first piece and 9 for the second.
    constexpr std::string_view before = "到过全部", after = "张地图";
    // The zero fill is what ends the text, since no terminator is written below and the row reads
    // the array as a C string through data(). Room is ample: 12 bytes, at most 10 digits of a
    // 32-bit int and 9 bytes make 31. Longer wording that ran past the array would stop the build,
    // because an out-of-range write is not allowed in a constant expression.
    std::array<char, 64> out{};
    // The next free byte of out, carried through all three copies, so their order is the order of
    // the line.
    size_t at = 0;
    for (char c : before) out[at++] = c;
    // Holds the digits lowest first until they are turned round; a 32-bit int has at most 10.
    char digits[12]{};
    int n = 0;
    // Peels digits off the low end: 38 stores '8', then '3', and stops with n at 2. The loop after
    // it lowers n before each read, so it copies '3', then '8'. A count of 0 would give no digit
    // at all. No thousands separator is put in, unlike the hand-written lines such as "1,000".
    for (int v = kDituCount; v > 0; v /= 10) digits[n++] = static_cast<char>('0' + v % 10);
    while (n > 0) out[at++] = digits[--n];
    // With 38 maps this starts at byte 14 and ends at 23; the bytes from there on are still zero.
    for (char c : after) out[at++] = c;
    // Returned by value into kAllMapsLine, which has static storage. The maps_38 row points into
    // that constant and not into this local array, so its text lasts for the whole run and the
    // pointer can be used in a constexpr table.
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
    // The long game: tiers that keep coming on a widening scale, so an idle player always
    // has one within reach. The hours of play come every six hours from the first day to
    // the third, whatever map the character idles on, between the kills and the gold.
    {"kills_5k", "身经百战", "累计击败5,000个敌人", M::kills, 5'000},
    {"kills_20k", "杀伐果断", "累计击败20,000个敌人", M::kills, 20'000},
    {"kills_50k", "骁勇善战", "累计击败50,000个敌人", M::kills, 50'000},
    {"kills_200k", "横扫千军", "累计击败200,000个敌人", M::kills, 200'000},
    {"kills_500k", "势如破竹", "累计击败500,000个敌人", M::kills, 500'000},
    {"kills_2m", "斩将搴旗", "累计击败2,000,000个敌人", M::kills, 2'000'000},
    {"kills_5m", "威震八方", "累计击败5,000,000个敌人", M::kills, 5'000'000},
    {"gold_50k", "积少成多", "战斗累计获得50,000金币", M::gold, 50'000},
    {"gold_250k", "腰缠万贯", "战斗累计获得250,000金币", M::gold, 250'000},
    {"gold_500k", "日进斗金", "战斗累计获得500,000金币", M::gold, 500'000},
    {"gold_2500k", "财源广进", "战斗累计获得2,500,000金币", M::gold, 2'500'000},
    {"gold_5m", "堆金积玉", "战斗累计获得5,000,000金币", M::gold, 5'000'000},
    {"gold_25m", "钟鸣鼎食", "战斗累计获得25,000,000金币", M::gold, 25'000'000},
    {"gold_50m", "富埒陶白", "战斗累计获得50,000,000金币", M::gold, 50'000'000},
    {"gold_100m", "点石成金", "战斗累计获得100,000,000金币", M::gold, 100'000'000},
    {"level_20", "小试牛刀", "角色达到20级", M::level, 20},
    {"level_30", "渐入佳境", "角色达到30级", M::level, 30},
    {"level_40", "锋芒毕露", "角色达到40级", M::level, 40},
    {"level_60", "出类拔萃", "角色达到60级", M::level, 60},
    {"level_70", "炉火纯青", "角色达到70级", M::level, 70},
    {"level_80", "登堂入室", "角色达到80级", M::level, 80},
    {"level_90", "独当一面", "角色达到90级", M::level, 90},
    {"level_200", "一代宗师", "角色达到200级", M::level, 200},
    {"played_1", "初入江湖", "累计游戏时间1小时", M::played_hours, 1},
    {"played_3", "乐此不疲", "累计游戏时间3小时", M::played_hours, 3},
    {"played_6", "废寝忘食", "累计游戏时间6小时", M::played_hours, 6},
    {"played_12", "夜以继日", "累计游戏时间12小时", M::played_hours, 12},
    {"played_18", "通宵达旦", "累计游戏时间18小时", M::played_hours, 18},
    {"played_24", "日夜兼程", "累计游戏时间24小时", M::played_hours, 24},
    {"played_30", "孜孜不倦", "累计游戏时间30小时", M::played_hours, 30},
    {"played_36", "持之以恒", "累计游戏时间36小时", M::played_hours, 36},
    {"played_42", "锲而不舍", "累计游戏时间42小时", M::played_hours, 42},
    {"played_48", "坚持不懈", "累计游戏时间48小时", M::played_hours, 48},
    {"played_54", "久经沙场", "累计游戏时间54小时", M::played_hours, 54},
    {"played_60", "百折不挠", "累计游戏时间60小时", M::played_hours, 60},
    {"played_72", "朝乾夕惕", "累计游戏时间72小时", M::played_hours, 72},
    {"played_96", "枕戈待旦", "累计游戏时间96小时", M::played_hours, 96},
    {"played_120", "闻鸡起舞", "累计游戏时间120小时", M::played_hours, 120},
    {"played_168", "风雨无阻", "累计游戏时间168小时", M::played_hours, 168},
    {"played_240", "披星戴月", "累计游戏时间240小时", M::played_hours, 240},
    {"played_360", "南征北战", "累计游戏时间360小时", M::played_hours, 360},
    {"played_500", "铁杵成针", "累计游戏时间500小时", M::played_hours, 500},
    {"played_720", "日积月累", "累计游戏时间720小时", M::played_hours, 720},
    {"played_1000", "千秋功业", "累计游戏时间1,000小时", M::played_hours, 1'000},
    {"away_5", "坐享其成", "离线收益累计5小时", M::away_hours, 5},
    {"away_25", "高枕无忧", "离线收益累计25小时", M::away_hours, 25},
    {"away_50", "养精蓄锐", "离线收益累计50小时", M::away_hours, 50},
    {"away_250", "韬光养晦", "离线收益累计250小时", M::away_hours, 250},
    {"away_500", "无为而治", "离线收益累计500小时", M::away_hours, 500},
    {"away_1000", "逍遥自在", "离线收益累计1,000小时", M::away_hours, 1'000},
    {"unbeaten_72", "百战不殆", "72小时游戏时间内没有战败", M::unbeaten, 72},
    {"unbeaten_168", "不败神话", "168小时游戏时间内没有战败", M::unbeaten, 168},
    {"boss_30_10", "破除妖道", "在黄巾寨击败妖道张角10次", M::boss_wins, 10, 30},
    {"boss_30_100", "黄巾尽散", "在黄巾寨击败妖道张角100次", M::boss_wins, 100, 30},
    {"boss_30_1k", "太平无道", "在黄巾寨击败妖道张角1,000次", M::boss_wins, 1'000, 30},
    {"boss_31_10", "三英之勇", "在濮阳火狱击败吕布10次", M::boss_wins, 10, 31},
    {"boss_31_100", "斩将夺戟", "在濮阳火狱击败吕布100次", M::boss_wins, 100, 31},
    {"boss_31_1k", "飞将陨落", "在濮阳火狱击败吕布1,000次", M::boss_wins, 1'000, 31},
    {"boss_32_10", "火烧乌巢", "在官渡击败袁绍10次", M::boss_wins, 10, 32},
    {"boss_32_100", "河北平定", "在官渡击败袁绍100次", M::boss_wins, 100, 32},
    {"boss_32_1k", "官渡鏖兵", "在官渡击败袁绍1,000次", M::boss_wins, 1'000, 32},
    {"boss_33_10", "长坂鏖战", "在鬼嚎坡击败赵云10次", M::boss_wins, 10, 33},
    {"boss_33_100", "力挫常山", "在鬼嚎坡击败赵云100次", M::boss_wins, 100, 33},
    {"boss_33_1k", "单骑难敌", "在鬼嚎坡击败赵云1,000次", M::boss_wins, 1'000, 33},
    {"boss_35_10", "问鼎江东", "在建业王座击败孙权10次", M::boss_wins, 10, 35},
    {"boss_35_100", "坐断东南", "在建业王座击败孙权100次", M::boss_wins, 100, 35},
    {"boss_35_1k", "江东霸主", "在建业王座击败孙权1,000次", M::boss_wins, 1'000, 35},
    {"boss_36_10", "借得东风", "在赤壁火舟击败周瑜10次", M::boss_wins, 10, 36},
    {"boss_36_100", "樯橹灰飞", "在赤壁火舟击败周瑜100次", M::boss_wins, 100, 36},
    {"boss_36_1k", "赤壁鏖兵", "在赤壁火舟击败周瑜1,000次", M::boss_wins, 1'000, 36},
    {"drops_100", "硕果初结", "战斗中累计掉落100个果实", M::drops, 100},
    {"drops_500", "果实累累", "战斗中累计掉落500个果实", M::drops, 500},
    {"drops_1000", "满载而归", "战斗中累计掉落1,000个果实", M::drops, 1'000},
    {"drops_2000", "五谷丰登", "战斗中累计掉落2,000个果实", M::drops, 2'000},
    {"drained_1", "颗粒归仓", "1张地图的果实全部掉落", M::drained, 1},
    {"drained_5", "搜山检海", "5张地图的果实全部掉落", M::drained, 5},
    {"drained_10", "扫荡群山", "10张地图的果实全部掉落", M::drained, 10},
    {"drained_20", "寸草不留", "20张地图的果实全部掉落", M::drained, 20},
    {"fruit_300", "大快朵颐", "累计食用300个果实", M::fruit, 300},
    {"fruit_2000", "饱食终日", "累计食用2,000个果实", M::fruit, 2'000},
    {"crafts_25", "巧夺天工", "在铁匠铺成功合成或升级25次", M::crafts, 25},
    {"crafts_50", "鬼斧神工", "在铁匠铺成功合成或升级50次", M::crafts, 50},
}};
// clang-format on

constexpr bool ids_unique() {
    // Compares each pair of rows once; j starts after i so that a row does not meet itself.
    // Wrapping one side in string_view makes == compare the characters, where two plain const
    // char* would compare addresses. It also guards the count: if kChengjiuCount were larger than
    // the number of rows, the spare ones would have a null id, which cannot be read in a constant
    // expression, and the build would stop.
    for (size_t i = 0; i < kChengjiuCount; ++i)
        for (size_t j = i + 1; j < kChengjiuCount; ++j)
            if (std::string_view(kRows[i].id) == kRows[j].id) return false;
    // Reached when no pair matched, so a row copied for a new tier with its id left as it was
    // fails the assertion below.
    return true;
}
// The record keeps earned achievements by id: two rows with one id would share a date.
static_assert(ids_unique());

// The same pairwise walk as ids_unique, over the titles. The match is on the whole text, byte for
// byte, so 官渡鏖兵 and 赤壁鏖兵 pass as two names.
constexpr bool names_unique() {
    for (size_t i = 0; i < kChengjiuCount; ++i)
        for (size_t j = i + 1; j < kChengjiuCount; ++j)
            if (std::string_view(kRows[i].name) == kRows[j].name) return false;
    // The descriptions are not compared, so two rows may share a line as long as their titles
    // differ.
    return true;
}
// The announcement names one achievement: two of one name could not be told apart.
static_assert(names_unique());

// Holds the measure and the map of a row together in both directions: a boss measure needs a map,
// and another measure must leave it negative. A new measure that is judged by a map has to be
// added to the test here, or its rows will be refused.
constexpr bool boss_rows_name_maps() {
    // The first test compares two yes-or-no answers and fails when they differ. boss_30_10 has a
    // boss measure and map 30, so both are true and it passes; without its map it would keep -1
    // and fail, as would a kills row given a map. The second test is the upper bound: the last
    // index is 37, used by stage_37, so lowering kDituCount to 37 would stop the build here.
    for (const chengjiu_gouzao& r : kRows)
        if ((r.measure == M::boss || r.measure == M::boss_wins) != (r.map >= 0) ||
            r.map >= kDituCount)
            return false;
    return true;
}
// Which map a boss row means is checked against the map table by the tests.
static_assert(boss_rows_name_maps(), "a boss row, and only one, names a map of the table");
}  // namespace

// The table the header declares extern, copied from the file-local rows once the checks have
// passed. The copy is a constant expression, so it is in place before dynamic initialisation
// begins and start-up code in other files can read it, unlike kDituTable, which is built at run
// time. Only the pointers are copied; the texts they point to have static storage.
const std::array<chengjiu_gouzao, kChengjiuCount> kChengjiuTable = kRows;

}  // namespace fz
