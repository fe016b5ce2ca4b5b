// The world map: the table of maps and their neighbours, the map display, moving
// between maps and the boss challenge.
#include <filesystem>
#include <fstream>

#include "battle/battle.h"
#include "game_fixture.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/save_store.h"
#include "state/slots.h"
#include "world/ditu.h"

using namespace fz;
using namespace fz::test;

namespace {

class MapTable : public ::testing::Test {
  protected:
    // The table itself, bound by reference and read without starting the game. A row's position is
    // also the map's number.
    const std::vector<ditu_gouzao>& rows = ditu::ditu_gouzao_sz;
};

struct Row {
    const char* name;
    int x, y;
    const char* nandu;
    const char* gw_name;
    // Neighbours as row numbers in the order north, south, west, east, with -1 for none. Row 3
    // holds {4, 2, -1, 30}: map 4 to the north, map 2 to the south, nothing west and the boss map
    // 30 to the east. The buttons but[5] to but[8] offer them in the same order.
    std::array<int, 4> id_sz;
};

// The whole table as a player walks it; the order is part of the save format.
const Row kRows[] = {
    {"新野荒原", 0, 0, "0", "溃逃枪兵", {1, -1, -1, -1}},
    {"涿郡桃林", 0, 1, "1", "黄巾残党", {2, 0, -1, -1}},
    {"虎牢关外", 0, 2, "2", "西凉斥候", {3, 1, -1, -1}},
    {"襄阳水道", 0, 3, "3", "水贼舟师", {4, 2, -1, 30}},
    {"赤壁焦岸", 0, 4, "4", "焚船怨灵", {5, 3, -1, -1}},
    {"汉中栈道", 0, 5, "5", "落石山匪", {6, 4, -1, -1}},
    {"许昌夜巷", 0, 6, "6", "影卫刺客", {7, 5, -1, -1}},
    {"五丈原", 0, 7, "7", "诸葛木傀", {8, 6, -1, -1}},
    {"南蛮毒沼", 0, 8, "8", "藤甲蛮兵", {9, 7, -1, -1}},
    {"洛阳废墟", 0, 9, "9", "焚城恶鬼", {10, 8, -1, 31}},
    {"祁山秘径", 0, 10, "10", "弩车残骸", {11, 9, -1, -1}},
    {"乌巢粮仓", 0, 11, "11", "烈焰粮鬼", {-1, 10, -1, 12}},
    {"长江龙窟", 1, 11, "12", "蛟龙幼体", {-1, -1, 11, 13}},
    {"白帝城", 2, 11, "13", "托孤怨灵", {-1, -1, 12, 14}},
    {"官渡血泽", 3, 11, "14", "血泥尸兵", {32, -1, 13, 15}},
    {"逍遥津", 4, 11, "15", "张辽幻骑", {-1, -1, 14, 16}},
    {"麦城悲风", 5, 11, "16", "断首刀兵", {-1, -1, 15, 17}},
    {"天荡山", 6, 11, "17", "雷鼓力士", {-1, -1, 16, 18}},
    {"街亭绝壁", 7, 11, "18", "马谡悔念", {-1, -1, 17, 19}},
    {"九伐中原", 8, 11, "19", "北伐英魂", {33, -1, 18, 34}},
    {"下邳城墙1", 10, 11, "29", "滚石兵", {-1, -1, 34, 21}},
    {"下邳城墙2", 11, 11, "39", "火油弩手", {-1, -1, 20, 22}},
    {"下邳城墙3", 12, 11, "49", "攻城傀儡", {-1, -1, 21, 23}},
    {"洛阳焚城1", 13, 11, "59", "西凉狼骑", {-1, -1, 22, 24}},
    {"洛阳焚城2", 14, 11, "69", "焚尸恶鬼", {35, 25, 23, -1}},
    {"洛阳焚城3", 14, 10, "79", "掠民匪徒3", {24, 26, -1, -1}},
    {"长安夜巷1", 14, 9, "89", "影卫刺客", {25, 27, -1, -1}},
    {"长安夜巷2", 14, 8, "99", "更夫幽魂", {26, 28, -1, -1}},
    {"长安夜巷3", 14, 7, "109", "纸人傀儡", {27, 29, -1, -1}},
    {"弘农密道", 14, 6, "119", "地道鼠王", {28, 37, -1, 36}},
    {"黄巾寨", 1, 3, "-10", "妖道张角", {-1, -1, 3, -1}},
    {"濮阳火狱", 1, 9, "-30", "吕布", {-1, -1, 9, -1}},
    {"官渡", 3, 12, "-40", "袁绍", {-1, 14, -1, -1}},
    {"鬼嚎坡", 8, 12, "-60", "赵云", {-1, 19, -1, -1}},
    {"赤壁龙渊", 9, 11, "-550", "魔*曹操", {-1, -1, 19, 20}},
    {"建业王座", 14, 12, "-800", "孙权", {-1, 24, -1, -1}},
    {"赤壁火舟", 15, 6, "-1000", "周瑜", {-1, -1, 29, -1}},
    {"七星灯冢", 14, 5, "-1500", "魂·诸葛亮", {29, -1, -1, -1}},
};

TEST_F(MapTable, RowsPositionsDifficultiesAndNeighbours) {
    ASSERT_EQ(rows.size(), std::size(kRows));
    for (size_t i = 0; i < std::size(kRows); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(rows[i].name, kRows[i].name);
        EXPECT_EQ(rows[i].x, kRows[i].x);
        EXPECT_EQ(rows[i].y, kRows[i].y);
        EXPECT_EQ(rows[i].gw_nandu, kRows[i].nandu);
        EXPECT_EQ(rows[i].gw_name, kRows[i].gw_name);
        EXPECT_EQ(rows[i].id_sz, kRows[i].id_sz);
        // The id field is -1 in each row, so it can't tell maps apart; the position in the table
        // does. The map label shows that position plus one, as in ID:1 for row 0.
        EXPECT_EQ(rows[i].id, -1);
        EXPECT_EQ(rows[i].shuoming.has_value(), i >= 30);
        EXPECT_EQ(rows[i].diao_style.empty(), i < 30);
    }
}

TEST_F(MapTable, BossDropsAndDescriptions) {
    struct Drop {
        const char *style, *id, *lv, *text;
    };
    // Entry k belongs to map 30 + k. The third value is the drop chance in percent, held as text,
    // and has to agree with the sentence beside it; the two entries with 0 promise no drop in
    // their text.
    const Drop drops[8] = {
        {"wq", "3", "10", "击败妖道张角有10%几率掉落成长性武器泣血,如果拥有此装备则不会掉落."},
        {"wq", "5", "10", "击败吕布有10%几率掉落成长性武器狂骨,如果拥有此装备则不会掉落."},
        {"wq", "7", "10", "击败袁绍有10%几率掉落成长性武器迅捷,如果拥有此装备则不会掉落."},
        {"wp", "8", "10", "击败赵云有10%几率掉落物品龙魂晶石."},
        {"wp", "0", "0", "魔*曹操非常强大,他的有一定的吸血能力.击败魔*曹操你就可以去买极品装备啦!"},
        {"wq", "14", "30", "孙权非常强大,他的有一定的吸血能力.击败孙权有30%几率掉落武器方天戟."},
        {"wp", "9", "20", "周瑜非常强大,他的有一定的吸血能力和反弹.击败周瑜有20%几率掉落融合石."},
        {"wp", "9", "0", "魂·诸葛亮非常强大,他的有一定的吸血,反弹,暴击能力.击败魂·诸葛亮就通关啦!"},
    };
    for (size_t k = 0; k < 8; ++k) {
        const auto& r = rows[30 + k];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.diao_style, drops[k].style);
        EXPECT_EQ(r.diao_id, drops[k].id);
        EXPECT_EQ(r.diao_lv, drops[k].lv);
        EXPECT_EQ(r.shuoming.value_or(""), drops[k].text);
    }
}

class WorldGame : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        boot();
    }
    std::string save_file() const {
        std::ifstream in(std::filesystem::path(dir.path) / "cundang.json", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Reads the record back through the game's own loader, so a check on it proves that a change
    // reached the file and not just memory. value throws if nothing could be loaded.
    dang stored() const { return JsonSaveLoadModule::LoadData("cundang.json").value(); }
    // The map label keeps its spaces as no-break spaces; compare it as plain text.
    std::string map_label() {
        std::string t = cmd("text text[1]");
        // A no-break space is two bytes in UTF-8, hence the length 2. Each pass removes one, so
        // the loop ends. The quotes round the command's answer stay, and the expected strings
        // include them.
        for (size_t at; (at = t.find("\u00a0")) != std::string::npos;) t.replace(at, 2, " ");
        return t;
    }
    // The first monster's record, to tell one lay-out from another.
    const shuxing_obj& first_enemy() const {
        // Side 1 of battle_sz holds the enemies. The result refers to a live record, so a test
        // that compares before and after has to copy it first.
        return globe::battle_sz.at(1).at(0)->get<battle>()->p_shuxing;
    }
};

TEST_F(WorldGame, StartingMapOffersOnlyTheWayNorth) {
    EXPECT_EQ(map_label(), "\"新野荒原 ID:1\"");
    EXPECT_EQ(cmd("text but[9]/text[0]"), "\"新野荒原\"");
    EXPECT_EQ(cmd("alpha but[5]"), "1");
    EXPECT_EQ(cmd("text but[5]/text[0]"), "\"涿郡桃林\"");
    for (int k : {6, 7, 8}) {
        EXPECT_EQ(cmd("alpha but[" + std::to_string(k) + "]"), "0");
        // A hidden direction has to refuse the click too, or the hero could be sent to neighbour
        // -1.
        EXPECT_EQ(cmd("click but[" + std::to_string(k) + "]"), "ignored");
    }
    EXPECT_EQ(juse().ditu_in, "0");
}

TEST_F(WorldGame, MovingNorthLaysOutAFightThereAndSaves) {
    EXPECT_EQ(cmd("click but[24]"), "ok");
    ticks(40);
    EXPECT_EQ(cmd("click but[5]"), "ok");
    EXPECT_EQ(juse().ditu_in, "1");
    EXPECT_EQ(globe::bat_ditu_in, "1");
    EXPECT_FALSE(globe::battle_bool) << "the new fight is entering";
    // The level is five times the size of the map's difficulty: 1 gives 5.0 here, and the boss
    // difficulty -10 gives 50.0.
    EXPECT_EQ(first_enemy().level, "5.0");
    EXPECT_EQ(cmd("text image[1]/button[0]/text[1]"), "\"黄巾残党\"");
    EXPECT_EQ(cmd("text image[1]/button[5]/text[0]"), "\"100.0/100.0\"");
    EXPECT_EQ(map_label(), "\"涿郡桃林 ID:2\"");
    EXPECT_EQ(cmd("text but[6]/text[0]"), "\"新野荒原\"");
    EXPECT_EQ(cmd("alpha but[6]"), "1");
    EXPECT_EQ(stored().juese().ditu_in, "1");
    ticks(25);
    EXPECT_TRUE(globe::battle_bool);

    // A restart resumes on the new map.
    boot();
    EXPECT_EQ(map_label(), "\"涿郡桃林 ID:2\"");
}

TEST_F(WorldGame, BossNeighbourAsksFirstAndChangesNothing) {
    cmd("click but[24]");
    for (int i = 0; i < 3; ++i) ASSERT_EQ(cmd("click but[5]"), "ok");
    ASSERT_EQ(juse().ditu_in, "3");
    EXPECT_EQ(cmd("text but[8]/text[0]"), "\"黄巾寨\"");
    // Lets the fight get going, so that a halted or restarted one would show in battle_bool. The
    // test runs no further ticks before it compares the file, so a difference would come from the
    // clicks.
    ticks(40);
    const std::string file = save_file();
    const shuxing_obj before = first_enemy();
    ASSERT_TRUE(globe::battle_bool);

    EXPECT_EQ(cmd("click but[8]"), "ok");
    EXPECT_EQ(cmd("alpha but[19]"), "1");
    EXPECT_EQ(cmd("text but[19]/text[0]"), "\"妖道张角\"");
    EXPECT_EQ(cmd("text but[19]/text[1]"),
              "\"击败妖道张角有10%几率掉落成长性武器泣血,如果拥有此装备则不会掉落.\"");
    EXPECT_EQ(juse().ditu_in, "3");
    EXPECT_TRUE(globe::battle_bool) << "the fight goes on";
    EXPECT_EQ(first_enemy().level, before.level);
    EXPECT_EQ(save_file(), file);

    // Dismissing the panel drops the move.
    EXPECT_EQ(cmd("click but[19]"), "ok");
    EXPECT_EQ(cmd("alpha but[19]"), "0");
    EXPECT_EQ(cmd("click but[20]"), "ignored") << "the challenge hides with its panel";
    EXPECT_EQ(juse().ditu_in, "3");
    EXPECT_EQ(save_file(), file);

    // Asking again and accepting the challenge enters the boss map.
    cmd("click but[8]");
    EXPECT_EQ(cmd("click but[20]"), "ok");
    EXPECT_EQ(juse().ditu_in, "30");
    EXPECT_EQ(stored().juese().ditu_in, "30");
    EXPECT_EQ(cmd("alpha but[19]"), "0");
    EXPECT_EQ(map_label(), "\"黄巾寨 ID:31\"");
    EXPECT_EQ(cmd("text text[2]"), "\"\"") << "no drop counters on a boss map";
    // A boss fights alone and through its own button, not through one of the ordinary monsters'
    // buttons. The size check is fatal because the next line takes element 0.
    ASSERT_EQ(globe::battle_sz.at(1).size(), 1u);
    EXPECT_EQ(globe::battle_sz[1][0], layout.arry_but[+but::boss]);
    EXPECT_EQ(cmd("alpha but[21]"), "1");
    EXPECT_EQ(cmd("alpha image[4]"), "0");
    EXPECT_EQ(cmd("text but[21]/text[1]"), "\"妖道张角\"");
    EXPECT_EQ(cmd("text but[21]/text[2]"), "\"Lv 50.0\"");
    // Only the way back is offered.
    EXPECT_EQ(cmd("alpha but[7]"), "1");
    EXPECT_EQ(cmd("text but[7]/text[0]"), "\"襄阳水道\"");
    for (int k : {5, 6, 8}) EXPECT_EQ(cmd("alpha but[" + std::to_string(k) + "]"), "0");
}

TEST_F(WorldGame, LeavingABossMapNeedsNoVictory) {
    juse().ditu_in = "19";
    // Setting ditu_in alone changes just the record. ditu_dis redraws the map and its neighbours
    // from it, and the clicks below depend on those buttons.
    ditu::ditu_dis();
    cmd("click but[24]");
    cmd("click but[8]");
    EXPECT_EQ(cmd("text but[19]/text[0]"), "\"魔*曹操\"");
    cmd("click but[20]");
    ASSERT_EQ(juse().ditu_in, "34");
    EXPECT_EQ(cmd("text but[21]/text[2]"), "\"Lv 2750.0\"");
    EXPECT_EQ(cmd("text but[8]/text[0]"), "\"下邳城墙1\"");
    // The test runs no ticks after entering the boss map, so the boss has not been fought, yet the
    // way east is open. Map 20 has difficulty 29, hence the level 29 * 5 = 145 below.
    EXPECT_EQ(cmd("click but[8]"), "ok");
    EXPECT_EQ(juse().ditu_in, "20");
    EXPECT_EQ(first_enemy().level, "145.0");
    EXPECT_EQ(stored().juese().ditu_in, "20");
}

TEST_F(WorldGame, LastPathMapShowsBothBossesAndHidesTheWest) {
    juse().ditu_in = "29";
    ditu::ditu_dis();
    EXPECT_EQ(map_label(), "\"弘农密道 ID:30\"");
    EXPECT_EQ(cmd("text but[5]/text[0]"), "\"长安夜巷3\"");
    EXPECT_EQ(cmd("text but[6]/text[0]"), "\"七星灯冢\"");
    EXPECT_EQ(cmd("text but[8]/text[0]"), "\"赤壁火舟\"");
    EXPECT_EQ(cmd("alpha but[7]"), "0");
    for (int k : {5, 6, 8}) EXPECT_EQ(cmd("alpha but[" + std::to_string(k) + "]"), "1");
    // The limit is the map number plus 6, so 29 + 6 = 35. The command answers with line breaks
    // escaped, hence the doubled backslashes.
    EXPECT_EQ(
        cmd("text text[2]"),
        "\"攻击果实:0/35\\n血量果实:0/35\\n防御果实:0/35\\n经验果实:0/35\\n当前地图掉落[未满]\"");
}

TEST_F(WorldGame, DamagedMapIndexFallsBackToTheFirstMap) {
    // Map numbers start at 0, so the count itself is the first number too large. Both it and text
    // that is no number are replaced by 0 in the record itself, not just on the display.
    juse().ditu_in = std::to_string(kDituCount);
    ditu::ditu_dis();
    EXPECT_EQ(juse().ditu_in, "0");
    EXPECT_EQ(map_label(), "\"新野荒原 ID:1\"");
    juse().ditu_in = "x";
    ditu::ditu_dis();
    EXPECT_EQ(juse().ditu_in, "0");
}

}  // namespace

namespace {

// The drop-progress line as it must read for map m of the live record.
std::string drop_line(int m) {
    // The expected text is built from the live counters, because a victory may raise them by an
    // amount that a fixed string could not foresee.
    const char* names[] = {"攻击果实", "血量果实", "防御果实", "经验果实"};
    const auto& c = globe::cundang_data.diaoluo.at(static_cast<size_t>(m)).ls_sz;
    std::string line = "\"";
    bool open = false;
    for (int i = 0; i < 4; ++i) {
        line += std::string(names[i]) + ":" + c.at(static_cast<size_t>(i)) + "/" +
                std::to_string(m + 6) + "\\n";
        // One fruit below the limit is enough for 未满; 已满 needs all four to have reached m + 6.
        open = open || std::stoi(c.at(static_cast<size_t>(i))) < m + 6;
    }
    return line + (open ? "当前地图掉落[未满]" : "当前地图掉落[已满]") + "\"";
}

TEST_F(WorldGame, DropLineShowsTheMapThePlayerStandsOn) {
    // A returning player on 官渡血泽 (map 14) whose first map is already full.
    juse().ditu_in = "14";
    juse().level = "400";
    // Map 0 is full at 0 + 6 = 6 while map 14 gets 3 of 20, so a line taken from the wrong map
    // would differ in its numbers and in its last words.
    globe::cundang_data.diaoluo.at(0).ls_sz = {"6", "6", "6", "6"};
    globe::cundang_data.diaoluo.at(14).ls_sz = {"3", "3", "3", "3"};
    // boot reads the record from the file, so these edits have to be saved first or the restart
    // would lose them.
    globe::save();
    boot();
    EXPECT_EQ(
        cmd("text text[2]"),
        "\"攻击果实:3/20\\n血量果实:3/20\\n防御果实:3/20\\n经验果实:3/20\\n当前地图掉落[未满]\"")
        << "at start-up";

    cmd("click but[24]");
    std::string gold = globe::cundang_data.wp_sz.at(0);
    // Entry 0 of wp_sz is the gold, and its first change marks the victory. Going tick by tick
    // stops the loop right there; 3000 ticks of 0.02 s are the 60 s limit.
    for (int i = 0; i < 3000 && globe::cundang_data.wp_sz.at(0) == gold; ++i) ticks(1);
    ASSERT_NE(globe::cundang_data.wp_sz.at(0), gold) << "no victory in 60 s of play";
    EXPECT_EQ(cmd("text text[2]"), drop_line(14)) << "after the first victory";
    EXPECT_EQ(globe::cundang_data.diaoluo.at(0).ls_sz,
              (std::vector<std::string>{"6", "6", "6", "6"}));

    // 官渡血泽 → 白帝城 (west) and back (east).
    EXPECT_EQ(cmd("click but[7]"), "ok");
    EXPECT_EQ(juse().ditu_in, "13");
    EXPECT_EQ(cmd("text text[2]"), drop_line(13));
    EXPECT_EQ(cmd("click but[8]"), "ok");
    EXPECT_EQ(juse().ditu_in, "14");
    EXPECT_EQ(cmd("text text[2]"), drop_line(14)) << "after a move and back";
}

}  // namespace
