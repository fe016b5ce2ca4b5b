// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// 下一步: each kind of step on a hand-made record, in the order the advice prefers them;
// pressing the line travels or opens the panel it names; the boss panel's warning of a drop
// the bag would refuse; the bag's answer agreeing with the bag itself.
#include "screen/advice.h"

#include "gear/drop_room.h"
#include "gear/forge.h"
#include "gear_fixture.h"
#include "layout/advice_line.h"
#include "save_fixtures.h"
#include "screen/reckoning.h"
#include "state/changes.h"
#include "state/slots.h"
#include "state/tables/hecheng_table.h"
#include "state/tally.h"
#include "world/ditu.h"

using namespace fz;
using namespace fz::test;

namespace {

using Z = Zid;

// Map ids the cases stand on or point at.
constexpr int kStart = 0;        // 新野荒原
constexpr int kPeach = 1;        // 涿郡桃林, north of the start
constexpr int kBloodMarsh = 14;  // 官渡血泽: 官渡 north of it, 白帝城 west, 逍遥津 east
constexpr int kGuandu = 32;      // 官渡: 袁绍 drops 迅捷
constexpr int kHongnong = 29;    // 弘农密道: two strong bosses beside it
constexpr int kNinthCampaign = 19;  // 九伐中原: 鬼嚎坡 north of it
constexpr int kGhostSlope = 33;     // 鬼嚎坡: 赵云 drops 龙魂晶石

class Advise : public GearTest {
  protected:
    void SetUp() override {
        GearTest::SetUp();
        cmd("click but[" + std::to_string(+but::start) + "]");
        // The fights stand still: the record is the case's alone.
        globe::battle_bool = false;
    }

    // Puts the character on `map` as the save holds it; the next step is worked out anew.
    void stand_on(int map) {
        juse().ditu_in = itext(map);
        Changes::place_changed();
        ditu::ditu_dis();
        refresh();
    }
    // Every fruit of `map` dropped up to its cap.
    void empty_fruit(int map) {
        rec().diaoluo.at(static_cast<size_t>(map)).ls_sz.assign(4, itext(map + 6));
    }
    Advice advice() {
        layout::show_advice();
        return layout::advice_shown();
    }
    // The late record where no recipe is open and no fruit left: its bag holds the top of
    // the forge's families (绝世好剑Ⅵ's kind, 遇强则强 at its top, 龙胆) and nothing a roll needs.
    void late_without_recipes(int map) {
        make_late_game_record(itext(map));
        set_bag({{+Z::jueshi_6, 1},
                 {+Z::yuqiang, 3},
                 {+Z::longdan, 1},
                 {+Z::tunhong, 1},
                 {+Z::panshi, 1},
                 {+Z::zhuiyue, 1}});
        stand_on(map);
    }
    int direction_to(int map) {
        for (int k = 0; k < 4; ++k)
            if (auto t = Reckonings::neighbour(k); t && *t == map) return k;
        return -1;
    }
    Node* boss_panel() { return zhuye::arry_but[+but::boss_panel]; }
};

TEST_F(Advise, AMapWithFruitLeftComesFirst) {
    // A new game: the start is won and holds 4 × 6 fruit.
    Advice a = advice();
    EXPECT_EQ(a.kind, AdviceKind::fruit);
    EXPECT_EQ(a.map, kStart);
    EXPECT_EQ(a.text, "下一步:留在新野荒原,还有24个果实");
    EXPECT_EQ(layout::advice_label()->text(), a.text);
    // Three fruit dropped: three fewer left.
    rec().diaoluo.at(kStart).ls_sz = {"1", "0", "2", "6"};
    EXPECT_EQ(Advisor::fruit_left(kStart), 24 - 9);
    EXPECT_EQ(Advisor::fruit_left(kGuandu), 0) << "a boss map drops no fruit";
}

TEST_F(Advise, TheRichestWonNeighbourWithFruitBeatsTheMapItStandsOn) {
    // Strong enough for 涿郡桃林 north: the further map pays more a victory.
    make_late_game_record("0");
    rec().diaoluo.at(kStart).ls_sz = {"0", "0", "0", "0"};
    rec().diaoluo.at(kPeach).ls_sz = {"7", "7", "7", "4"};
    stand_on(kStart);
    ASSERT_TRUE(Reckonings::of_map(kPeach).wins);
    Advice a = advice();
    EXPECT_EQ(a.kind, AdviceKind::fruit);
    EXPECT_EQ(a.map, kPeach);
    EXPECT_EQ(a.text, "下一步:去涿郡桃林,还有3个果实");
    // Pressing it walks there by the compass key.
    ASSERT_TRUE(host->press(layout::advice_key()));
    EXPECT_EQ(juse().ditu_in, itext(kPeach));
}

TEST_F(Advise, WithNoFruitInReachTheNearestRecipeAndWhatItLacks) {
    // 铁剑, 头盔, 铠甲 and 泣血 at their top: 吞虹剑 lacks only its gold. The fruit of the
    // start and of the peach wood north of it all dropped.
    empty_fruit(kStart);
    empty_fruit(kPeach);
    set_bag({{+Z::tiejian, 25}, {+Z::toukui, 25}, {+Z::kaijia, 25}, {+Z::qixue, 10}});
    set_count(+Wid::gold, 300);
    ASSERT_EQ(forge::missing_parts(+Recipe::tunhong), std::vector<std::string>{"金币差700"})
        << "the pieces' top levels moved: the record no longer makes the case";
    Advice a = advice();
    EXPECT_EQ(a.kind, AdviceKind::recipe);
    EXPECT_EQ(a.recipe, +Recipe::tunhong);
    EXPECT_EQ(a.text, "下一步:合成吞虹剑,还缺金币×700");
    set_count(+Wid::gold, 1000);
    EXPECT_EQ(advice().text, "下一步:合成吞虹剑,材料已齐");
    // Pressing it opens the forge.
    ASSERT_EQ(zhuye::arry_but[+but::forge]->alpha(), 0);
    ASSERT_TRUE(host->press(layout::advice_key()));
    EXPECT_EQ(zhuye::arry_but[+but::forge]->alpha(), 1);
}

TEST_F(Advise, ARecipeThatCannotBeMadeIsNoStep) {
    late_without_recipes(kBloodMarsh);
    EXPECT_NE(advice().kind, AdviceKind::recipe) << advice().text;
}

TEST_F(Advise, ThenABossWhoseDropTheBagTakes) {
    // Beside 官渡 with a slot free and no 迅捷: 袁绍's drop would be kept.
    late_without_recipes(kBloodMarsh);
    rec().zhuangbei_sz.pop_back();
    refresh();
    ASSERT_TRUE(Reckonings::of_map(kGuandu).wins);
    Advice a = advice();
    EXPECT_EQ(a.kind, AdviceKind::boss);
    EXPECT_EQ(a.map, kGuandu);
    EXPECT_EQ(a.text, "下一步:挑战袁绍,背包可收下掉落");
    // Pressing it opens the boss panel for 袁绍, with nothing to warn of.
    ASSERT_TRUE(host->press(layout::advice_key()));
    EXPECT_EQ(boss_panel()->alpha(), 1);
    EXPECT_EQ(zhuye::next_in, kGuandu);
    EXPECT_EQ(juse().ditu_in, itext(kBloodMarsh)) << "the panel only offers the fight";
    EXPECT_EQ(layout::boss_drop_warning()->text(), "");

    // A full bag: the drop would be lost, so the boss is no step any more.
    late_without_recipes(kBloodMarsh);
    EXPECT_NE(advice().kind, AdviceKind::boss) << advice().text;
}

TEST_F(Advise, ABossThatDropsAnItemWhateverTheBagHolds) {
    // 鬼嚎坡 north of 九伐中原: 赵云's 龙魂晶石 goes to the items, not the six slots.
    late_without_recipes(kNinthCampaign);
    ASSERT_TRUE(Reckonings::of_map(kGhostSlope).wins);
    Advice a = advice();
    EXPECT_EQ(a.kind, AdviceKind::boss);
    EXPECT_EQ(a.map, kGhostSlope);
    EXPECT_EQ(a.text, "下一步:挑战赵云,背包可收下掉落");
}

TEST_F(Advise, LastTheLevelTheNearestLostMapNeedsAndTheHoursToIt) {
    // 弘农密道 at level 100 without fruit bonuses: the maps beside it too strong.
    late_without_recipes(kHongnong);
    juse().level = "100";
    rec().add_sx = {"0", "0", "0"};
    Changes::strength_changed();
    Advice a = advice();
    ASSERT_EQ(a.kind, AdviceKind::level) << a.text;
    auto need = Reckonings::needs_level(a.map);
    ASSERT_TRUE(need);
    for (int k = 0; k < 4; ++k)
        if (auto t = Reckonings::neighbour(k); t && !Reckonings::of_map(*t).wins) {
            auto n = Reckonings::needs_level(*t);
            if (n) {
                EXPECT_LE(*need, *n) << "the nearest lost map";
            }
        }
    const std::string name = ditu::ditu_gouzao_sz.at(static_cast<size_t>(a.map)).name;
    EXPECT_EQ(a.text, "下一步:升到Lv" + itext(*need) + "可去" + name + ",约需—") << "no pace yet";

    // Half an hour of game time and 700 000 experience in it: 1.4 million an hour, and a
    // level of 1.4 million in an hour.
    for (int t = 0; t < 90000; ++t) Tally::tick();
    Tally::kill(0, 700000);
    ASSERT_EQ(Tally::pace().exp, 1400000);
    juse().jy = "0";
    ASSERT_TRUE(Advisor::hours_to(105));
    EXPECT_DOUBLE_EQ(*Advisor::hours_to(105), 5.0);
    EXPECT_EQ(Advisor::hours_text(Advisor::hours_to(105)), "5小时");
    Changes::shelves_changed();
    ticks(1);
    EXPECT_EQ(layout::advice_label()->text(), "下一步:升到Lv" + itext(*need) + "可去" + name +
                                                  ",约需" +
                                                  Advisor::hours_text(Advisor::hours_to(*need)));
}

TEST_F(Advise, HoursReadAsThePlayerCountsThem) {
    EXPECT_EQ(Advisor::hours_text(std::nullopt), "—");
    EXPECT_EQ(Advisor::hours_text(0.2), "不到1小时");
    EXPECT_EQ(Advisor::hours_text(15.1), "16小时");
    EXPECT_EQ(Advisor::hours_text(2e6), "100万小时以上");
    EXPECT_FALSE(Advisor::hours_to(5)) << "no fight yet: no pace";
}

TEST_F(Advise, WorkedOutAfterAChangeOnly) {
    ticks(1);
    const uint64_t before = layout::advice_computations();
    ticks(20);
    EXPECT_EQ(layout::advice_computations(), before) << "nothing changed";
    Changes::strength_changed();
    ticks(3);
    EXPECT_EQ(layout::advice_computations(), before + 1);
    // A move shows the step from the new map: back south to the fruit of the start.
    stand_on(kPeach);
    ticks(1);
    EXPECT_EQ(layout::advice_computations(), before + 2);
    EXPECT_EQ(layout::advice_shown().text, "下一步:去新野荒原,还有24个果实");
}

// The boss panel, opened by the move towards 官渡, before the challenge.
struct WarningCase {
    const char* what;
    std::vector<PieceSpec> bag;
    const char* warning;
};
void PrintTo(const WarningCase& c, std::ostream* os) {
    *os << c.what;
}

class BossWarning : public Advise, public ::testing::WithParamInterface<WarningCase> {};

TEST_P(BossWarning, SaysBeforeTheChallengeWhenTheDropWouldBeLost) {
    const WarningCase& c = GetParam();
    stand_on(kBloodMarsh);
    set_bag(c.bag);
    const int k = direction_to(kGuandu);
    ASSERT_GE(k, 0);
    ASSERT_TRUE(host->press(zhuye::arry_but[+but::map_north + static_cast<size_t>(k)]));
    ASSERT_EQ(boss_panel()->alpha(), 1);
    EXPECT_EQ(layout::boss_drop_warning()->text(), c.warning);
    // The bag changes while the panel is open: the warning follows it.
    set_bag({});
    ticks(1);
    EXPECT_EQ(layout::boss_drop_warning()->text(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BossWarning,
    ::testing::Values(WarningCase{"room and no 迅捷", {{+Z::toukui, 1}}, ""},
                      WarningCase{"six pieces, none of them 迅捷",
                                  {{+Z::tiejian, 1},
                                   {+Z::toukui, 1},
                                   {+Z::kaijia, 1},
                                   {+Z::qixue, 1},
                                   {+Z::kuanggu, 1},
                                   {+Z::fangtian, 1}},
                                  "背包已满,掉落将无效"},
                      WarningCase{"迅捷 held", {{+Z::xunjie, 3}}, "已拥有迅捷,掉落将无效"},
                      WarningCase{"迅捷 held in a full bag",
                                  {{+Z::tiejian, 1},
                                   {+Z::toukui, 1},
                                   {+Z::kaijia, 1},
                                   {+Z::qixue, 1},
                                   {+Z::kuanggu, 1},
                                   {+Z::xunjie, 1}},
                                  "已拥有迅捷,掉落将无效"}));

// The bag's answer against the bag itself: what it refuses, add_zb refuses.
struct RoomCase {
    const char* what;
    std::vector<PieceSpec> bag;
    Zid piece;
    BagRefusal refusal;
};
void PrintTo(const RoomCase& c, std::ostream* os) {
    *os << c.what;
}

class BagRoom : public GearTest, public ::testing::WithParamInterface<RoomCase> {};

TEST_P(BagRoom, AnswersAsTheBagWould) {
    const RoomCase& c = GetParam();
    set_bag(c.bag);
    const std::string zid = itext(+c.piece);
    EXPECT_EQ(bag_refusal(zid), c.refusal);
    const auto before = rec().zhuangbei_sz;
    EXPECT_EQ(zhuangbei::add_zb(zid), c.refusal == BagRefusal::none);
    EXPECT_EQ(rec().zhuangbei_sz != before, c.refusal == BagRefusal::none);
}

const std::vector<PieceSpec> kFiveOthers{
    {+Z::tiejian, 1}, {+Z::toukui, 1}, {+Z::kaijia, 1}, {+Z::qixue, 1}, {+Z::kuanggu, 1}};
const std::vector<PieceSpec> kSix{{+Z::tiejian, 1}, {+Z::toukui, 1},  {+Z::kaijia, 1},
                                  {+Z::qixue, 1},   {+Z::kuanggu, 1}, {+Z::panshi, 1}};

INSTANTIATE_TEST_SUITE_P(
    Cases, BagRoom,
    ::testing::Values(
        RoomCase{"empty bag", {}, Z::xunjie, BagRefusal::none},
        RoomCase{"five pieces: the sixth slot", kFiveOthers, Z::xunjie, BagRefusal::none},
        RoomCase{"six pieces", kSix, Z::xunjie, BagRefusal::full},
        RoomCase{"one of a kind held", {{+Z::fangtian, 2}}, Z::fangtian, BagRefusal::held},
        RoomCase{
            "a levelling piece held below its top", {{+Z::toukui, 3}}, Z::toukui, BagRefusal::none},
        RoomCase{
            "a levelling piece held at its top", {{+Z::toukui, 25}}, Z::toukui, BagRefusal::held},
        RoomCase{"a levelling piece held in a full bag", kSix, Z::toukui, BagRefusal::none}));

}  // namespace
