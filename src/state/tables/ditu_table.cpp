// The map table, built once from its fixed rows: the ordinary path with a running
// difficulty, the boss maps placed beside the rows they hang off, the boss descriptions
// composed from each row's own texts, and the neighbours found by grid position.
#include "state/tables/ditu_table.h"

#include "state/numtext.h"

namespace fz {

namespace {
struct OrdinaryRow {
    const char* name;
    int x, y;
    const char* gw_name;
};

// The path of ordinary maps; difficulty comes from the running counter below.
constexpr OrdinaryRow kOrdinary[30] = {
    {"新野荒原", 0, 0, "溃逃枪兵"},    {"涿郡桃林", 0, 1, "黄巾残党"},
    {"虎牢关外", 0, 2, "西凉斥候"},    {"襄阳水道", 0, 3, "水贼舟师"},
    {"赤壁焦岸", 0, 4, "焚船怨灵"},    {"汉中栈道", 0, 5, "落石山匪"},
    {"许昌夜巷", 0, 6, "影卫刺客"},    {"五丈原", 0, 7, "诸葛木傀"},
    {"南蛮毒沼", 0, 8, "藤甲蛮兵"},    {"洛阳废墟", 0, 9, "焚城恶鬼"},
    {"祁山秘径", 0, 10, "弩车残骸"},   {"乌巢粮仓", 0, 11, "烈焰粮鬼"},
    {"长江龙窟", 1, 11, "蛟龙幼体"},   {"白帝城", 2, 11, "托孤怨灵"},
    {"官渡血泽", 3, 11, "血泥尸兵"},   {"逍遥津", 4, 11, "张辽幻骑"},
    {"麦城悲风", 5, 11, "断首刀兵"},   {"天荡山", 6, 11, "雷鼓力士"},
    {"街亭绝壁", 7, 11, "马谡悔念"},   {"九伐中原", 8, 11, "北伐英魂"},
    {"下邳城墙1", 10, 11, "滚石兵"},   {"下邳城墙2", 11, 11, "火油弩手"},
    {"下邳城墙3", 12, 11, "攻城傀儡"}, {"洛阳焚城1", 13, 11, "西凉狼骑"},
    {"洛阳焚城2", 14, 11, "焚尸恶鬼"}, {"洛阳焚城3", 14, 10, "掠民匪徒3"},
    {"长安夜巷1", 14, 9, "影卫刺客"},  {"长安夜巷2", 14, 8, "更夫幽魂"},
    {"长安夜巷3", 14, 7, "纸人傀儡"},  {"弘农密道", 14, 6, "地道鼠王"},
};

struct BossRow {
    int anchor, dx, dy;  // placed at the anchor row's position moved by (dx, dy)
    const char *name, *nandu, *gw_name, *style, *id, *lv;
};

// The boss maps, each beside the row of the path it hangs off.
constexpr BossRow kBosses[8] = {
    {3, 1, 0, "黄巾寨", "-10", "妖道张角", "wq", "3", "10"},
    {9, 1, 0, "濮阳火狱", "-30", "吕布", "wq", "5", "10"},
    {14, 0, 1, "官渡", "-40", "袁绍", "wq", "7", "10"},
    {19, 0, 1, "鬼嚎坡", "-60", "赵云", "wp", "8", "10"},
    {19, 1, 0, "赤壁龙渊", "-550", "魔*曹操", "wp", "0", "0"},
    {24, 0, 1, "建业王座", "-800", "孙权", "wq", "14", "30"},
    {29, 1, 0, "赤壁火舟", "-1000", "周瑜", "wp", "9", "20"},
    {29, 0, -1, "七星灯冢", "-1500", "魂·诸葛亮", "wp", "9", "0"},
};

ditu_gouzao boss(const std::vector<ditu_gouzao>& rows, int anchor, int dx, int dy, const char* name,
                 const char* nandu, const char* gw_name, const char* style, const char* id,
                 const char* lv) {
    ditu_gouzao r;
    r.name = name;
    r.x = rows.at(static_cast<size_t>(anchor)).x + dx;
    r.y = rows.at(static_cast<size_t>(anchor)).y + dy;
    r.gw_nandu = nandu;
    r.gw_name = gw_name;
    r.diao_style = style;
    r.diao_id = id;
    r.diao_lv = lv;
    return r;
}

void link_neighbours(std::vector<ditu_gouzao>& rows) {
    for (auto& a : rows) {
        for (size_t j = 0; j < rows.size(); ++j) {
            const auto& b = rows[j];
            int k = static_cast<int>(j);
            if (b.x == a.x && b.y == a.y + 1) a.id_sz[0] = k;
            if (b.x == a.x && b.y == a.y - 1) a.id_sz[1] = k;
            if (b.x == a.x - 1 && b.y == a.y) a.id_sz[2] = k;
            if (b.x == a.x + 1 && b.y == a.y) a.id_sz[3] = k;
        }
    }
}

std::vector<ditu_gouzao> build() {
    std::vector<ditu_gouzao> rows;
    int nandu = 0;
    for (int i = 0; i < 30; ++i) {
        if (i >= 1 && i <= 19) nandu += 1;
        if (i >= 20) nandu += 10;
        ditu_gouzao r;
        r.name = kOrdinary[i].name;
        r.x = kOrdinary[i].x;
        r.y = kOrdinary[i].y;
        r.gw_nandu = itext(nandu);
        r.gw_name = kOrdinary[i].gw_name;
        rows.push_back(r);
    }
    for (const BossRow& b : kBosses)
        rows.push_back(
            boss(rows, b.anchor, b.dx, b.dy, b.name, b.nandu, b.gw_name, b.style, b.id, b.lv));

    auto at = [&](size_t i) -> ditu_gouzao& { return rows[i]; };
    auto weapon = [&](size_t i, const char* what) {
        at(i).shuoming = "击败" + at(i).gw_name + "有" + at(i).diao_lv + "%几率掉落成长性武器" +
                         what + ",如果拥有此装备则不会掉落.";
    };
    weapon(30, "泣血");
    weapon(31, "狂骨");
    weapon(32, "迅捷");
    at(33).shuoming = "击败" + at(33).gw_name + "有" + at(33).diao_lv + "%几率掉落物品龙魂晶石.";
    at(34).shuoming = at(34).gw_name + "非常强大,他的有一定的吸血能力.击败" + at(34).gw_name +
                      "你就可以去买极品装备啦!";
    at(35).shuoming = at(35).gw_name + "非常强大,他的有一定的吸血能力.击败" + at(35).gw_name +
                      "有" + at(35).diao_lv + "%几率掉落武器方天戟.";
    at(36).shuoming = at(36).gw_name + "非常强大,他的有一定的吸血能力和反弹.击败" + at(36).gw_name +
                      "有" + at(36).diao_lv + "%几率掉落融合石.";
    at(37).shuoming = at(37).gw_name + "非常强大,他的有一定的吸血,反弹,暴击能力.击败" +
                      at(37).gw_name + "就通关啦!";

    link_neighbours(rows);
    return rows;
}
}  // namespace

const std::vector<ditu_gouzao> kDituTable = build();

}  // namespace fz
