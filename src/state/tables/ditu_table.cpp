// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The map table, one literal row per map: its names, grid position, monster difficulty,
// region, what kind of map it is, the boss's drop and gifts and its description. The
// neighbours are not written: they are the maps beside a row on the grid, found when the
// table is built. The checks below run when this file compiles: the count, one map a grid
// place and a name, every map reachable from the first, and the kinds against the
// difficulty and the named rows.
#include "state/tables/ditu_table.h"

#include <cstddef>
#include <iterator>

namespace fz {

namespace {
struct Drop {
    const char* style = "";  // "wq" an equipment id, "wp" an item id
    const char* id = "";
    const char* lv = "";  // chance in percent
};

struct Row {
    const char* name;
    int x, y;
    const char* gw_nandu;  // negative on a boss map
    const char* gw_name;
    Region region;
    MapKind kind = MapKind::path;
    Drop drop{};
    MonsterGifts gifts{};
    const char* shuoming = nullptr;
};

using enum MapKind;
using enum Region;

// A row per map, in the order the save keeps them (a new map goes at the end); a boss row
// carries its description on a second line.
// clang-format off
constexpr Row kRows[] = {
    {"新野荒原", 0, 0, "0", "溃逃枪兵", plains},
    {"涿郡桃林", 0, 1, "1", "黄巾残党", peach},
    {"虎牢关外", 0, 2, "2", "西凉斥候", pass},
    {"襄阳水道", 0, 3, "3", "水贼舟师", river},
    {"赤壁焦岸", 0, 4, "4", "焚船怨灵", river},
    {"汉中栈道", 0, 5, "5", "落石山匪", pass},
    {"许昌夜巷", 0, 6, "6", "影卫刺客", night},
    {"五丈原", 0, 7, "7", "诸葛木傀", plains},
    {"南蛮毒沼", 0, 8, "8", "藤甲蛮兵", forest},
    {"洛阳废墟", 0, 9, "9", "焚城恶鬼", fire},
    {"祁山秘径", 0, 10, "10", "弩车残骸", forest},
    {"乌巢粮仓", 0, 11, "11", "烈焰粮鬼", camp},
    {"长江龙窟", 1, 11, "12", "蛟龙幼体", river},
    {"白帝城", 2, 11, "13", "托孤怨灵", palace},
    {"官渡血泽", 3, 11, "14", "血泥尸兵", forest},
    {"逍遥津", 4, 11, "15", "张辽幻骑", river},
    {"麦城悲风", 5, 11, "16", "断首刀兵", night},
    {"天荡山", 6, 11, "17", "雷鼓力士", pass},
    {"街亭绝壁", 7, 11, "18", "马谡悔念", pass},
    {"九伐中原", 8, 11, "19", "北伐英魂", plains},
    {"下邳城墙1", 10, 11, "29", "滚石兵", wall},
    {"下邳城墙2", 11, 11, "39", "火油弩手", wall},
    {"下邳城墙3", 12, 11, "49", "攻城傀儡", wall},
    {"洛阳焚城1", 13, 11, "59", "西凉狼骑", fire},
    {"洛阳焚城2", 14, 11, "69", "焚尸恶鬼", fire},
    {"洛阳焚城3", 14, 10, "79", "掠民匪徒3", fire},
    {"长安夜巷1", 14, 9, "89", "影卫刺客", night},
    {"长安夜巷2", 14, 8, "99", "更夫幽魂", night},
    {"长安夜巷3", 14, 7, "109", "纸人傀儡", night},
    {"弘农密道", 14, 6, "119", "地道鼠王", night},
    {"黄巾寨", 1, 3, "-10", "妖道张角", camp, boss, {"wq", "3", "10"}, {},
     "击败妖道张角有10%几率掉落成长性武器泣血,如果拥有此装备则不会掉落."},
    {"濮阳火狱", 1, 9, "-30", "吕布", fire, boss, {"wq", "5", "10"}, {},
     "击败吕布有10%几率掉落成长性武器狂骨,如果拥有此装备则不会掉落."},
    {"官渡", 3, 12, "-40", "袁绍", camp, boss, {"wq", "7", "10"}, {},
     "击败袁绍有10%几率掉落成长性武器迅捷,如果拥有此装备则不会掉落."},
    {"鬼嚎坡", 8, 12, "-60", "赵云", night, boss, {"wp", "8", "10"}, {},
     "击败赵云有10%几率掉落物品龙魂晶石."},
    {"赤壁龙渊", 9, 11, "-550", "魔*曹操", stage, stage_one_end, {"wp", "0", "0"}, {"120", "", ""},
     "魔*曹操非常强大,他的有一定的吸血能力.击败魔*曹操你就可以去买极品装备啦!"},
    {"建业王座", 14, 12, "-800", "孙权", palace, boss, {"wq", "14", "30"}, {"120", "", ""},
     "孙权非常强大,他的有一定的吸血能力.击败孙权有30%几率掉落武器方天戟."},
    {"赤壁火舟", 15, 6, "-1000", "周瑜", fire, boss, {"wp", "9", "20"}, {"120", "90", ""},
     "周瑜非常强大,他的有一定的吸血能力和反弹.击败周瑜有20%几率掉落融合石."},
    {"七星灯冢", 14, 5, "-1500", "魂·诸葛亮", stage, stage_two_end, {"wp", "9", "0"}, {"150", "160", "30"},
     "魂·诸葛亮非常强大,他的有一定的吸血,反弹,暴击能力.击败魂·诸葛亮就通关啦!"},
};
// clang-format on

constexpr int kRowCount = static_cast<int>(std::size(kRows));
static_assert(kRowCount == kDituCount, "kDituCount is the number of rows");

// The maps at y + 1, y - 1, x - 1 and x + 1 (the order of id_sz and of the four direction
// keys); -1 where the grid has none.
constexpr std::array<int, 4> neighbours_of(int i) {
    constexpr int dx[4] = {0, 0, -1, 1};
    constexpr int dy[4] = {1, -1, 0, 0};
    std::array<int, 4> out{-1, -1, -1, -1};
    for (size_t k = 0; k < 4; ++k)
        for (int j = 0; j < kRowCount; ++j)
            if (kRows[j].x == kRows[i].x + dx[k] && kRows[j].y == kRows[i].y + dy[k]) out[k] = j;
    return out;
}

constexpr bool same_text(const char* a, const char* b) {
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}

// Two maps on one grid place would hide one of them from its neighbours; the drawings and
// the map label find a map by its name.
constexpr bool places_and_names_unique() {
    for (int i = 0; i < kRowCount; ++i)
        for (int j = i + 1; j < kRowCount; ++j)
            if ((kRows[i].x == kRows[j].x && kRows[i].y == kRows[j].y) ||
                same_text(kRows[i].name, kRows[j].name))
                return false;
    return true;
}

// Every map can be walked to from map 0, where a new character stands.
constexpr bool all_reachable() {
    std::array<bool, kDituCount> seen{};
    std::array<int, kDituCount> queue{};
    int head = 0, tail = 0;
    seen[0] = true;
    queue[tail++] = 0;
    while (head < tail)
        for (int t : neighbours_of(queue[head++]))
            if (t >= 0 && !seen[static_cast<size_t>(t)]) {
                seen[static_cast<size_t>(t)] = true;
                queue[tail++] = t;
            }
    return tail == kRowCount;
}

constexpr bool kinds_match_difficulty() {
    int stage_ends = 0;
    for (const Row& r : kRows) {
        if ((r.gw_nandu[0] == '-') != (r.kind != path)) return false;
        if ((r.kind != path) != (r.shuoming != nullptr)) return false;
        if (r.kind == stage_one_end || r.kind == stage_two_end) ++stage_ends;
    }
    return stage_ends == 2 && kRows[kDituStageOneEnd].kind == stage_one_end &&
           kRows[kDituStageTwoEnd].kind == stage_two_end;
}

static_assert(places_and_names_unique(), "each map has a grid place and a name of its own");
static_assert(all_reachable(), "every map is reachable from map 0");
static_assert(kRows[0].kind == path, "a new character starts on an ordinary map");
static_assert(kinds_match_difficulty(),
              "boss maps, and only they, have a negative difficulty and a description");

std::vector<ditu_gouzao> build() {
    std::vector<ditu_gouzao> rows;
    for (int i = 0; i < kRowCount; ++i) {
        const Row& r = kRows[i];
        ditu_gouzao d;
        d.name = r.name;
        d.x = r.x;
        d.y = r.y;
        d.gw_nandu = r.gw_nandu;
        d.gw_name = r.gw_name;
        if (r.shuoming) d.shuoming = r.shuoming;
        d.diao_style = r.drop.style;
        d.diao_id = r.drop.id;
        d.diao_lv = r.drop.lv;
        d.id_sz = neighbours_of(i);
        d.kind = r.kind;
        d.region = r.region;
        d.gifts = r.gifts;
        rows.push_back(std::move(d));
    }
    return rows;
}
}  // namespace

const std::vector<ditu_gouzao> kDituTable = build();

}  // namespace fz
