// The map table, one literal row per map: its names, grid position, neighbours, monster
// difficulty, what kind of map it is, the boss's drop and gifts and its description.
// The checks below run when this file compiles: the count, the neighbours against the grid,
// and the kinds against the difficulty and the named rows.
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
    std::array<int, 4> id_sz;  // the maps at y + 1, y - 1, x - 1 and x + 1; -1 for none
    const char* gw_nandu;      // negative on a boss map
    const char* gw_name;
    MapKind kind = MapKind::path;
    Drop drop{};
    MonsterGifts gifts{};
    const char* shuoming = nullptr;
};

using enum MapKind;

// A row per map; a boss row carries its description on a second line.
// clang-format off
constexpr Row kRows[] = {
    {"新野荒原", 0, 0, {1, -1, -1, -1}, "0", "溃逃枪兵"},
    {"涿郡桃林", 0, 1, {2, 0, -1, -1}, "1", "黄巾残党"},
    {"虎牢关外", 0, 2, {3, 1, -1, -1}, "2", "西凉斥候"},
    {"襄阳水道", 0, 3, {4, 2, -1, 30}, "3", "水贼舟师"},
    {"赤壁焦岸", 0, 4, {5, 3, -1, -1}, "4", "焚船怨灵"},
    {"汉中栈道", 0, 5, {6, 4, -1, -1}, "5", "落石山匪"},
    {"许昌夜巷", 0, 6, {7, 5, -1, -1}, "6", "影卫刺客"},
    {"五丈原", 0, 7, {8, 6, -1, -1}, "7", "诸葛木傀"},
    {"南蛮毒沼", 0, 8, {9, 7, -1, -1}, "8", "藤甲蛮兵"},
    {"洛阳废墟", 0, 9, {10, 8, -1, 31}, "9", "焚城恶鬼"},
    {"祁山秘径", 0, 10, {11, 9, -1, -1}, "10", "弩车残骸"},
    {"乌巢粮仓", 0, 11, {-1, 10, -1, 12}, "11", "烈焰粮鬼"},
    {"长江龙窟", 1, 11, {-1, -1, 11, 13}, "12", "蛟龙幼体"},
    {"白帝城", 2, 11, {-1, -1, 12, 14}, "13", "托孤怨灵"},
    {"官渡血泽", 3, 11, {32, -1, 13, 15}, "14", "血泥尸兵"},
    {"逍遥津", 4, 11, {-1, -1, 14, 16}, "15", "张辽幻骑"},
    {"麦城悲风", 5, 11, {-1, -1, 15, 17}, "16", "断首刀兵"},
    {"天荡山", 6, 11, {-1, -1, 16, 18}, "17", "雷鼓力士"},
    {"街亭绝壁", 7, 11, {-1, -1, 17, 19}, "18", "马谡悔念"},
    {"九伐中原", 8, 11, {33, -1, 18, 34}, "19", "北伐英魂"},
    {"下邳城墙1", 10, 11, {-1, -1, 34, 21}, "29", "滚石兵"},
    {"下邳城墙2", 11, 11, {-1, -1, 20, 22}, "39", "火油弩手"},
    {"下邳城墙3", 12, 11, {-1, -1, 21, 23}, "49", "攻城傀儡"},
    {"洛阳焚城1", 13, 11, {-1, -1, 22, 24}, "59", "西凉狼骑"},
    {"洛阳焚城2", 14, 11, {35, 25, 23, -1}, "69", "焚尸恶鬼"},
    {"洛阳焚城3", 14, 10, {24, 26, -1, -1}, "79", "掠民匪徒3"},
    {"长安夜巷1", 14, 9, {25, 27, -1, -1}, "89", "影卫刺客"},
    {"长安夜巷2", 14, 8, {26, 28, -1, -1}, "99", "更夫幽魂"},
    {"长安夜巷3", 14, 7, {27, 29, -1, -1}, "109", "纸人傀儡"},
    {"弘农密道", 14, 6, {28, 37, -1, 36}, "119", "地道鼠王"},
    {"黄巾寨", 1, 3, {-1, -1, 3, -1}, "-10", "妖道张角", boss, {"wq", "3", "10"}, {},
     "击败妖道张角有10%几率掉落成长性武器泣血,如果拥有此装备则不会掉落."},
    {"濮阳火狱", 1, 9, {-1, -1, 9, -1}, "-30", "吕布", boss, {"wq", "5", "10"}, {},
     "击败吕布有10%几率掉落成长性武器狂骨,如果拥有此装备则不会掉落."},
    {"官渡", 3, 12, {-1, 14, -1, -1}, "-40", "袁绍", boss, {"wq", "7", "10"}, {},
     "击败袁绍有10%几率掉落成长性武器迅捷,如果拥有此装备则不会掉落."},
    {"鬼嚎坡", 8, 12, {-1, 19, -1, -1}, "-60", "赵云", boss, {"wp", "8", "10"}, {},
     "击败赵云有10%几率掉落物品龙魂晶石."},
    {"赤壁龙渊", 9, 11, {-1, -1, 19, 20}, "-550", "魔*曹操", stage_one_end, {"wp", "0", "0"}, {"120", "", ""},
     "魔*曹操非常强大,他的有一定的吸血能力.击败魔*曹操你就可以去买极品装备啦!"},
    {"建业王座", 14, 12, {-1, 24, -1, -1}, "-800", "孙权", boss, {"wq", "14", "30"}, {"120", "", ""},
     "孙权非常强大,他的有一定的吸血能力.击败孙权有30%几率掉落武器方天戟."},
    {"赤壁火舟", 15, 6, {-1, -1, 29, -1}, "-1000", "周瑜", boss, {"wp", "9", "20"}, {"120", "90", ""},
     "周瑜非常强大,他的有一定的吸血能力和反弹.击败周瑜有20%几率掉落融合石."},
    {"七星灯冢", 14, 5, {29, -1, -1, -1}, "-1500", "魂·诸葛亮", stage_two_end, {"wp", "9", "0"}, {"150", "160", "30"},
     "魂·诸葛亮非常强大,他的有一定的吸血,反弹,暴击能力.击败魂·诸葛亮就通关啦!"},
};
// clang-format on

constexpr bool neighbours_match_grid() {
    constexpr int dx[4] = {0, 0, -1, 1};
    constexpr int dy[4] = {1, -1, 0, 0};
    const int n = static_cast<int>(std::size(kRows));
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < 4; ++k) {
            int found = -1;
            for (int j = 0; j < n; ++j)
                if (kRows[j].x == kRows[i].x + dx[k] && kRows[j].y == kRows[i].y + dy[k]) found = j;
            if (kRows[i].id_sz[static_cast<size_t>(k)] != found) return false;
        }
    return true;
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

static_assert(std::size(kRows) == kDituCount, "kDituCount is the number of rows");
static_assert(neighbours_match_grid(), "a row's neighbours are the maps beside it on the grid");
static_assert(kinds_match_difficulty(),
              "boss maps, and only they, have a negative difficulty and a description");

std::vector<ditu_gouzao> build() {
    std::vector<ditu_gouzao> rows;
    for (const Row& r : kRows) {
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
        d.id_sz = r.id_sz;
        d.kind = r.kind;
        d.gifts = r.gifts;
        rows.push_back(std::move(d));
    }
    return rows;
}
}  // namespace

const std::vector<ditu_gouzao> kDituTable = build();

}  // namespace fz
