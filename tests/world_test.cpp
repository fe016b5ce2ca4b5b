// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The world map: what holds for every row of the map table (its neighbours, kinds and
// drops), the map display, moving between maps and the boss challenge.
#include <filesystem>
#include <fstream>

#include "battle/battle.h"
#include "game_fixture.h"
#include "gear/wupin.h"
#include "gear/zhuangbei.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/save_store.h"
#include "state/slots.h"
#include "world/ditu.h"

using namespace fz;
using namespace fz::test;

namespace {

// The table is read as it stands, with no game booted. A map is known here by its row index, the
// same number id_sz holds for a neighbour.
class MapTable : public ::testing::Test {
  protected:
    const std::vector<ditu_gouzao>& rows = ditu::ditu_gouzao_sz;
    // The map on a grid place, -1 for none.
    int at(int x, int y) const {
        // The first row on the place wins. Of two maps sharing one place, the later would get the
        // earlier's index back, which the "grid place of its own" check reports.
        for (size_t j = 0; j < rows.size(); ++j)
            if (rows[j].x == x && rows[j].y == y) return static_cast<int>(j);
        return -1;
    }
};

// The four directions of id_sz: north, south, west, east; and the way back from each.
constexpr int kDx[4] = {0, 0, -1, 1};
// y grows towards the north: a step from (x, y) to direction 0 looks for (x, y + 1).
constexpr int kDy[4] = {1, -1, 0, 0};
// The directions pair up, 0 with 1 and 2 with 3. Reordering id_sz means changing kDx, kDy and this
// table together.
constexpr size_t kBack[4] = {1, 0, 3, 2};

TEST_F(MapTable, NeighboursAreTheMapsBesideItOnTheGridAndLeadBack) {
    ASSERT_EQ(rows.size(), static_cast<size_t>(kDituCount));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(at(rows[i].x, rows[i].y), static_cast<int>(i)) << "a grid place of its own";
        for (size_t k = 0; k < 4; ++k) {
            const int t = rows[i].id_sz[k];
            // This holds both ways: a link to a map that is not beside this one fails, and so does
            // a -1 where the grid has a map. No neighbour must be stored as exactly -1, the value
            // at() gives for an empty place.
            EXPECT_EQ(t, at(rows[i].x + kDx[k], rows[i].y + kDy[k])) << "direction " << k;
            if (t >= 0) {
                // Map 0 has map 1 to its north (k = 0), so slot kBack[0] = 1, the south of map 1,
                // must hold 0.
                EXPECT_EQ(rows[static_cast<size_t>(t)].id_sz[kBack[k]], static_cast<int>(i));
            }
        }
    }
}

TEST_F(MapTable, EveryMapCanBeWalkedToFromTheFirst) {
    std::vector<bool> seen(rows.size());
    std::vector<size_t> todo{0};
    seen[0] = true;
    while (!todo.empty()) {
        size_t m = todo.back();
        todo.pop_back();
        for (int t : rows[m].id_sz)
            if (t >= 0 && !seen[static_cast<size_t>(t)]) {
                // Marked when pushed, not when popped, so a map with several neighbours goes on
                // the stack once and the walk ends although every link leads back.
                seen[static_cast<size_t>(t)] = true;
                todo.push_back(static_cast<size_t>(t));
            }
    }
    for (size_t m = 0; m < rows.size(); ++m) EXPECT_TRUE(seen[m]) << rows[m].name;
    EXPECT_FALSE(rows[0].boss()) << "a new character starts on an ordinary map";
}

// A boss map, and only it, has a negative difficulty, a description and a drop; the two
// stage ends are the maps the game names for them.
TEST_F(MapTable, KindsFollowTheDifficulty) {
    int stage_one = -1, stage_two = -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        const ditu_gouzao& r = rows[i];
        SCOPED_TRACE(r.name);
        // Stops the test on text that is no integer, since the next check takes its sign through
        // to_i.
        ASSERT_TRUE(is_int(r.gw_nandu)) << r.gw_nandu;
        EXPECT_EQ(r.boss(), to_i(r.gw_nandu) < 0);
        EXPECT_EQ(r.boss(), r.shuoming.has_value());
        EXPECT_EQ(r.boss(), !r.diao_style.empty());
        // The id field is -1 in every row, so it cannot tell maps apart; only the index does.
        EXPECT_EQ(r.id, -1);
        EXPECT_FALSE(r.gw_name.empty());
        if (!r.boss()) {
            EXPECT_TRUE(*r.gifts.xixue == 0 && *r.gifts.fantan == 0 && *r.gifts.cri == 0)
                << "gifts are a boss's";
        }
        if (r.kind == MapKind::stage_one_end) stage_one = stage_one < 0 ? static_cast<int>(i) : -2;
        if (r.kind == MapKind::stage_two_end) stage_two = stage_two < 0 ? static_cast<int>(i) : -2;
    }
    EXPECT_EQ(stage_one, kDituStageOneEnd);
    EXPECT_EQ(stage_two, kDituStageTwoEnd);
}

// A boss's drop is an entry of its catalogue, and the description names the boss and, where
// the boss drops something, the chance and the thing itself.
TEST_F(MapTable, BossDropsAreCatalogueEntriesTheDescriptionNames) {
    for (const ditu_gouzao& r : rows) {
        if (!r.boss()) continue;
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(is_int(r.diao_id) && is_int(r.diao_lv));
        // A negative id turns into a huge size_t here, so the ASSERT_LT below rejects it along
        // with ids past the catalogue's end before anything is indexed.
        const size_t id = static_cast<size_t>(to_i(r.diao_id));
        std::string thing;
        if (r.diao_style == "wq") {
            ASSERT_LT(id, zhuangbei::zhuangbei_gouzao_sz.size());
            // The description puts this word straight before a weapon's name: 泣血 is looked for as
            // 武器泣血. Items are looked for by their bare name.
            thing = "武器";
            thing += zhuangbei::zhuangbei_gouzao_sz[id].name;
        } else {
            ASSERT_EQ(r.diao_style, "wp");
            ASSERT_LT(id, wupin::wupin_gouzao_sz.size());
            thing = wupin::wupin_gouzao_sz[id].name;
        }
        const std::string& text = r.shuoming.value();
        EXPECT_EQ(text.find("击败" + r.gw_name), text.find("击败")) << text;
        // diao_lv is the chance in percent: "10" has to read 有10%几率掉落. At 0 the drop entry must
        // still be a valid one, but the text may not speak of a drop at all.
        if (to_i(r.diao_lv) > 0) {
            EXPECT_NE(text.find("有" + r.diao_lv + "%几率掉落"), std::string::npos) << text;
            EXPECT_NE(text.find(thing), std::string::npos) << text;
        } else {
            EXPECT_EQ(text.find("掉落"), std::string::npos) << "a boss that drops nothing";
        }
    }
}

// Each test starts from a freshly booted game and drives it by text commands, then checks three
// places: what the screen shows, the live globals and the file on disk.
class WorldGame : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        boot();
    }
    // The raw bytes, so that a test can tell that an action left the file exactly as it was.
    std::string save_file() const {
        std::ifstream in(std::filesystem::path(dir.path) / "cundang.json", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Read back from disk through the game's own loader, so a move made only in the live record
    // shows up as a difference.
    dang stored() const { return JsonSaveLoadModule::LoadData("cundang.json").value(); }
    // The map label keeps its spaces as no-break spaces; compare it as plain text.
    std::string map_label() {
        std::string t = cmd("text text[1]");
        // A no-break space is two bytes in UTF-8, hence the 2. Each round removes one, so the loop
        // ends when none is left.
        for (size_t at; (at = t.find("\u00a0")) != std::string::npos;) t.replace(at, 2, " ");
        return t;
    }
    // The first monster's record, to tell one lay-out from another.
    const shuxing_obj& first_enemy() const {
        // Side 1 of battle_sz holds the monsters. The reference follows the live fight; take a
        // copy to compare with later. at() throws if no monster is laid out.
        return globe::battle_sz.at(1).at(0)->get<battle>()->p_shuxing;
    }
};

// but[5] to but[8] are north, south, west and east, and but[9] names the map stood on. The label's
// ID is the index plus one, so map 0 reads ID:1.
TEST_F(WorldGame, StartingMapOffersOnlyTheWayNorth) {
    EXPECT_EQ(map_label(), "\"新野荒原 ID:1\"");
    EXPECT_EQ(cmd("text but[9]/text[0]"), "\"新野荒原\"");
    EXPECT_EQ(cmd("alpha but[5]"), "1");
    EXPECT_EQ(cmd("text but[5]/text[0]"), "\"涿郡桃林\"");
    for (int k : {6, 7, 8}) {
        EXPECT_EQ(cmd("alpha but[" + std::to_string(k) + "]"), "0");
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
    EXPECT_EQ(first_enemy().level, "5.0");
    EXPECT_EQ(cmd("text image[1]/button[0]/text[1]"), "\"黄巾残党\"");
    EXPECT_EQ(cmd("text image[1]/button[5]/text[0]"), "\"100.0/100.0\"");
    EXPECT_EQ(map_label(), "\"涿郡桃林 ID:2\"");
    EXPECT_EQ(cmd("text but[6]/text[0]"), "\"新野荒原\"");
    EXPECT_EQ(cmd("alpha but[6]"), "1");
    // Checked before any tick has passed: the move itself saves, not the fight that follows.
    EXPECT_EQ(stored().juese().ditu_in, "1");
    // battle_bool turns true only some ticks after the move; 25 are enough.
    ticks(25);
    EXPECT_TRUE(globe::battle_bool);

    // A restart resumes on the new map.
    boot();
    EXPECT_EQ(map_label(), "\"涿郡桃林 ID:2\"");
}

TEST_F(WorldGame, BossNeighbourAsksFirstAndChangesNothing) {
    cmd("click but[24]");
    // Three steps north from map 0 end on map 3. No ticks run between them, so a move is taken
    // while the fight before it is still entering.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(cmd("click but[5]"), "ok");
    ASSERT_EQ(juse().ditu_in, "3");
    EXPECT_EQ(cmd("text but[8]/text[0]"), "\"黄巾寨\"");
    // Lets the fight on map 3 begin; without this battle_bool would be false and "the fight goes
    // on" could not be checked.
    ticks(40);
    const std::string file = save_file();
    // A copy, because first_enemy() returns a reference that would change along with the fight.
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
    // The boss stands alone on its side, and the entry is the boss button itself, not one of the
    // ordinary monsters' nodes. The size must hold before the indexing below.
    ASSERT_EQ(globe::battle_sz.at(1).size(), 1u);
    EXPECT_EQ(globe::battle_sz[1][0], zhuye::arry_but[+but::boss]);
    EXPECT_EQ(cmd("alpha but[21]"), "1");
    EXPECT_EQ(cmd("alpha image[4]"), "0");
    EXPECT_EQ(cmd("text but[21]/text[1]"), "\"妖道张角\"");
    EXPECT_EQ(cmd("text but[21]/text[2]"), "\"Lv 50.0\"");
    // Only the way back is offered.
    EXPECT_EQ(cmd("alpha but[7]"), "1");
    EXPECT_EQ(cmd("text but[7]/text[0]"), "\"襄阳水道\"");
    for (int k : {5, 6, 8}) EXPECT_EQ(cmd("alpha but[" + std::to_string(k) + "]"), "0");
}

// Boss map 34 lies between maps 19 and 20 on the way east. No ticks run after entering it, so the
// boss cannot have been beaten when the hero walks on to 20.
TEST_F(WorldGame, LeavingABossMapNeedsNoVictory) {
    // Puts the hero there directly; ditu_dis then has to run for the screen to follow the new
    // index.
    juse().ditu_in = "19";
    ditu::ditu_dis();
    cmd("click but[24]");
    cmd("click but[8]");
    EXPECT_EQ(cmd("text but[19]/text[0]"), "\"魔*曹操\"");
    cmd("click but[20]");
    ASSERT_EQ(juse().ditu_in, "34");
    EXPECT_EQ(cmd("text but[21]/text[2]"), "\"Lv 2750.0\"");
    EXPECT_EQ(cmd("text but[8]/text[0]"), "\"下邳城墙1\"");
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
    // The limit of each fruit is the map's index plus 6, here 29 + 6 = 35.
    EXPECT_EQ(
        cmd("text text[2]"),
        "\"攻击果实:0/35\\n血量果实:0/35\\n防御果实:0/35\\n经验果实:0/35\\n当前地图掉落[未满]\"");
}

TEST_F(WorldGame, DamagedMapIndexFallsBackToTheFirstMap) {
    // One past the last index. ditu_dis mends the record itself, not just the display, and does
    // the same for text that is no number.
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
    // In the order of the counters in ls_sz.
    const char* names[] = {"攻击果实", "血量果实", "防御果实", "经验果实"};
    const auto& c = globe::cundang_data.diaoluo.at(static_cast<size_t>(m)).ls_sz;
    std::string line = "\"";
    bool open = false;
    for (int i = 0; i < 4; ++i) {
        // The backslash and the n are two characters here, and the line is wrapped in quotes,
        // because that is how the text command prints a label.
        line += std::string(names[i]) + ":" + c.at(static_cast<size_t>(i)) + "/" +
                std::to_string(m + 6) + "\\n";
        // One counter below the limit keeps the map open; it reads as full only when all four have
        // reached it. On map 14 the limit is 20, so 3 leaves it open.
        open = open || std::stoi(c.at(static_cast<size_t>(i))) < m + 6;
    }
    return line + (open ? "当前地图掉落[未满]" : "当前地图掉落[已满]") + "\"";
}

TEST_F(WorldGame, DropLineShowsTheMapThePlayerStandsOn) {
    // A returning player on 官渡血泽 (map 14) whose first map is already full.
    juse().ditu_in = "14";
    juse().level = "400";
    // Map 0 is full at 6 of 6 while map 14 is not, so a line drawn from the wrong map would show
    // other numbers and 已满.
    globe::cundang_data.diaoluo.at(0).ls_sz = {"6", "6", "6", "6"};
    globe::cundang_data.diaoluo.at(14).ls_sz = {"3", "3", "3", "3"};
    // Saved first, since boot() resumes from the record on disk.
    globe::save();
    boot();
    EXPECT_EQ(
        cmd("text text[2]"),
        "\"攻击果实:3/20\\n血量果实:3/20\\n防御果实:3/20\\n经验果实:3/20\\n当前地图掉落[未满]\"")
        << "at start-up";

    cmd("click but[24]");
    std::string gold = globe::cundang_data.wp_sz.at(0);
    // A change in wp_sz[0] marks the first victory. The 3000 ticks are the 60 s of the message, 20
    // ms each, and the loop stops at the first change.
    for (int i = 0; i < 3000 && globe::cundang_data.wp_sz.at(0) == gold; ++i) ticks(1);
    ASSERT_NE(globe::cundang_data.wp_sz.at(0), gold) << "no victory in 60 s of play";
    // The expected line is built from the live counters, as the victory may have raised one of
    // them.
    EXPECT_EQ(cmd("text text[2]"), drop_line(14)) << "after the first victory";
    // A victory on map 14 must leave the counters of map 0 alone.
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
