// The world map: the fixed table of 38 maps, their neighbours and the map display.
#include "world/ditu.h"

#include "battle/battle.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/slots.h"

namespace fz {

namespace {
struct ordinary_row {
    const char* name;
    int x, y;
    const char* gw_name;
};

// The path of ordinary maps; difficulty comes from the running counter below.
constexpr ordinary_row kOrdinary[30] = {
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

// A stored index outside the table (a damaged save) would stop every fight and map move;
// such a character is brought back to the first map.
size_t current_index() {
    auto& in = juse().ditu_in;
    if (is_int(in)) {
        int i = to_i(in);
        if (i >= 0 && static_cast<size_t>(i) < ditu::ditu_gouzao_sz.size())
            return static_cast<size_t>(i);
    }
    in = "0";
    return 0;
}
}  // namespace

void ditu::chushihua_ditu() {
    auto& rows = ditu_gouzao_sz;
    rows.clear();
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
    rows.push_back(boss(rows, 3, 1, 0, "黄巾寨", "-10", "妖道张角", "wq", "3", "10"));
    rows.push_back(boss(rows, 9, 1, 0, "濮阳火狱", "-30", "吕布", "wq", "5", "10"));
    rows.push_back(boss(rows, 14, 0, 1, "官渡", "-40", "袁绍", "wq", "7", "10"));
    rows.push_back(boss(rows, 19, 0, 1, "鬼嚎坡", "-60", "赵云", "wp", "8", "10"));
    rows.push_back(boss(rows, 19, 1, 0, "赤壁龙渊", "-550", "魔*曹操", "wp", "0", "0"));
    rows.push_back(boss(rows, 24, 0, 1, "建业王座", "-800", "孙权", "wq", "14", "30"));
    rows.push_back(boss(rows, 29, 1, 0, "赤壁火舟", "-1000", "周瑜", "wp", "9", "20"));
    rows.push_back(boss(rows, 29, 0, -1, "七星灯冢", "-1500", "魂·诸葛亮", "wp", "9", "0"));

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
}

void ditu::ditu_dis() {
    size_t i = current_index();
    const auto& c = ditu_gouzao_sz[i];
    globe::g_arry_text.at(+text::map_label)
        ->set_text(c.name + " ID:" + itext(static_cast<int64_t>(i) + 1));
    globe::g_arry_but.at(+but::map_here)->labels().at(0)->set_text(c.name);
    for (size_t k = 0; k < 4; ++k) {
        Node* nb = globe::g_arry_but.at(+but::map_north + k);
        int t = c.id_sz[k];
        if (t == -1) {
            globe::CanvasGroup_Transform_dis(nb, 0);
            continue;
        }
        globe::CanvasGroup_Transform_dis(nb, 1);
        nb->labels().at(0)->set_text(ditu_gouzao_sz.at(static_cast<size_t>(t)).name);
    }
    battle::ret_srt();
}

void ditu::reset() {
    ditu_gouzao_sz.clear();
}

}  // namespace fz
