// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Items: the catalogue, counts, the pooled item list, the detail panel and eating fruit.
#include <array>

#include "gear_fixture.h"
#include "state/slots.h"

using namespace fz;
using namespace fz::test;

namespace {
class Items : public GearTest {};

// Counts only the buttons switched on. The pool keeps surplus buttons as inactive children, so the
// size of the container says nothing about how many items are listed.
int active_buttons(Node* container) {
    int n = 0;
    for (Node* b : container->buttons())
        if (b->active_self()) ++n;
    return n;
}
}  // namespace

// An item's id is its index in the catalogue and in the saved counts, so reordering the rows would
// change what existing counts refer to.
TEST_F(Items, CatalogueHasTenRowsAndFourUsableFruit) {
    struct Row {
        Wid id;
        const char* name;
        const char* miaoshu;
    };
    const Row rows[] = {
        {Wid::gold, "金币", "游戏的硬通货币。"},
        {Wid::heijin, "黑金", "稀有的物品。"},
        {Wid::attack_fruit, "攻击果实", "打怪掉落的物品,使用后可以提升2点攻击。"},
        {Wid::hp_fruit, "血量果实", "打怪掉落的物品,使用后可以提升10点血量。"},
        {Wid::defence_fruit, "防御果实", "打怪掉落的物品,使用后可以提升0.5点防御。"},
        {Wid::exp_fruit, "经验果实", "打怪掉落的物品,使用后可以提升1%当前等级经验。"},
        {Wid::baijing, "白晶", "击败水魍后掉落的物品,可以用来提交任务以及升级功法。"},
        {Wid::lingchu, "灵锄", "开垦灵田的道具。"},
        {Wid::dragon_stone, "龙魂晶石", "合成神器[遇强则强]的物品。"},
        {Wid::fusion_stone, "融合石", "提升绝世好剑的石头。"},
    };
    // Stops here on a wrong size, so that the lookups below stay in range and an extra row cannot
    // go unnoticed.
    ASSERT_EQ(wupin::wupin_gouzao_sz.size(), std::size(rows));
    for (const Row& r : rows) {
        const auto& row = wupin::wupin_gouzao_sz.at(static_cast<size_t>(+r.id));
        EXPECT_EQ(row.name, r.name) << +r.id;
        EXPECT_EQ(row.miaoshu, r.miaoshu) << +r.id;
    }
    // The order counts as well as the members: ids 2, 3, 4 and 5.
    EXPECT_EQ(wupin::wp_sy_sz, (std::vector<int>{+Wid::attack_fruit, +Wid::hp_fruit,
                                                 +Wid::defence_fruit, +Wid::exp_fruit}));
}

TEST_F(Items, ListShowsPositiveCountsInIdOrderAndThePoolOnlyGrows) {
    EXPECT_TRUE(wupin::wp_list.empty());
    // Gold has a text of its own that shows even a zero count, while the list leaves such items
    // out.
    EXPECT_EQ(text("text[6]"), "金币:0");
    EXPECT_EQ(active_buttons(globe::g_funqin_sz[+box::item_list]), 0);

    // Set in the reverse of id order, to show that the list is sorted by id and not by when an
    // item was gained.
    set_count(2, 3);
    set_count(0, 250);
    EXPECT_EQ(wupin::wp_list, (std::vector<int>{0, 2}));
    EXPECT_EQ(text("box[1]/button[0]/text[0]"), "金币");
    EXPECT_EQ(text("box[1]/button[0]/text[1]"), "X250");
    EXPECT_EQ(text("box[1]/button[1]/text[0]"), "攻击果实");
    EXPECT_EQ(text("box[1]/button[1]/text[1]"), "X3");
    EXPECT_EQ(text("text[6]"), "金币:250");
    EXPECT_EQ(active_buttons(globe::g_funqin_sz[+box::item_list]), 2);

    // Written straight into the record, which does not touch the list; the refresh below rebuilds
    // it.
    for (int id : {1, 8, 9}) rec().wp_sz[static_cast<size_t>(id)] = "1";
    refresh();
    EXPECT_EQ(wupin::wp_list, (std::vector<int>{0, 1, 2, 8, 9}));
    ASSERT_EQ(wupin::wupin_button_sz.size(), 5u);
    EXPECT_EQ(text("box[1]/button[4]/text[0]"), "融合石");

    set_count(0, 0);
    set_count(8, 0);
    // The remaining items move up to close the gaps, so a position is not a lasting handle on an
    // item: 黑金 goes from button 1 to button 0.
    EXPECT_EQ(wupin::wp_list, (std::vector<int>{1, 2, 9}));
    EXPECT_EQ(wupin::wupin_button_sz.size(), 5u) << "surplus buttons are kept";
    EXPECT_EQ(active_buttons(globe::g_funqin_sz[+box::item_list]), 3);
    // Three items fill buttons 0 to 2, so button 3 is the first surplus one. It is switched off
    // and not destroyed.
    EXPECT_EQ(cmd("active box[1]/button[3]"), "false");
    EXPECT_EQ(text("box[1]/button[0]/text[0]"), "黑金");
    EXPECT_EQ(text("text[6]"), "金币:0");
}

TEST_F(Items, ListButtonsClickThenOpenTheirPositionWithTheUseButtonOnlyForFruit) {
    // Every item gets a positive count, so position and id coincide for this test, and each count
    // differs (id + 1), so a panel showing a neighbour's count would fail.
    for (int id = 0; id < 10; ++id) rec().wp_sz[static_cast<size_t>(id)] = itext(id + 1);
    refresh();
    for (int pos = 0; pos < 10; ++pos) {
        int clicks = audio().clicks;
        ASSERT_EQ(click("box[1]/button[" + std::to_string(pos) + "]"), "ok");
        EXPECT_EQ(audio().clicks, clicks + 1) << "the list button plays the click";
        const auto& row = wupin::wupin_gouzao_sz[static_cast<size_t>(pos)];
        // wp_int holds the list position and not the item id. The two agree here only because no
        // item is missing from the list.
        EXPECT_EQ(wupin::wp_int, pos);
        EXPECT_EQ(text("but[10]/text[0]"), row.name + "X" + itext(pos + 1));
        EXPECT_EQ(text("but[10]/text[1]"), row.miaoshu);
        EXPECT_EQ(cmd("alpha but[10]"), "1");
        // Positions 2 to 5 are the four fruit, as position equals id here.
        bool fruit = pos >= 2 && pos <= 5;
        EXPECT_EQ(cmd("alpha but[11]"), fruit ? "1" : "0") << row.name;
        // Without closing, the panel would still be visible on the next round and its alpha check
        // would pass even if the click had opened nothing.
        click("but[10]");  // close
        EXPECT_EQ(cmd("alpha but[10]"), "0");
    }
}

// Filled by position. bonus and bonus_after are in fruit eaten, not in points: three attack fruit
// add 3 to the first entry while the message says +6, and four defence fruit add 4 while it says
// +2.
struct FruitCase {
    const char* what;
    int id;
    int count;
    std::string level;
    std::string jy;
    std::vector<std::string> bonus;
    std::string message;
    std::vector<std::string> bonus_after;
    std::string jy_after;
};

// Test lists and failures name the case, not its bytes.
void PrintTo(const FruitCase& c, std::ostream* os) {
    *os << c.what;
}
// Builds on Items, so the cases get the same fixture and helpers as the plain tests.
class FruitUse : public Items, public ::testing::WithParamInterface<FruitCase> {};

TEST_P(FruitUse, EatsTheWholeStackShowsTheGainAndSaves) {
    const FruitCase& c = GetParam();
    rec().juese().level = c.level;
    rec().juese().jy = c.jy;
    rec().add_sx = c.bonus;
    // The stack is the only item held, so it sits at position 0, which is the button clicked below
    // whatever its id.
    set_count(c.id, c.count);
    // Taken before the fruit is eaten, to show later that eating changes the stored bonus but not
    // the line already on the panel.
    std::string attack_line = text("image[0]/text[3]");
    ASSERT_EQ(click("box[1]/button[0]"), "ok");
    // Drops whatever the setup saved, so that file_written() below can only be answered by the
    // click on 使用.
    forget_file();

    ASSERT_EQ(click("but[11]"), "ok");
    EXPECT_EQ(messages_at(), (std::vector<std::pair<std::string, float>>{{c.message, 80.0f}}));
    EXPECT_EQ(count(c.id), 0);
    EXPECT_EQ(rec().add_sx, c.bonus_after);
    // Experience is the count times 1 % of the level's threshold, added to what was there: at
    // level 10, 750 x 2 x 0.01 = 15, and 3.5 becomes 18.5. The other fruit leave it alone.
    EXPECT_EQ(rec().juese().jy, c.jy_after);
    EXPECT_TRUE(wupin::wp_list.empty()) << "the eaten stack leaves the list";
    EXPECT_EQ(cmd("active box[1]/button[0]"), "false");
    EXPECT_EQ(cmd("alpha but[10]"), "0") << "the detail panel closes";
    EXPECT_EQ(text("image[0]/text[3]"), attack_line) << "the panel waits for the next computation";
    ASSERT_TRUE(file_written());
    // Compares the whole record, so the save must come after both the count and the bonus have
    // been changed.
    EXPECT_EQ(file_record(), rec());
}

// Several rows start from a bonus that is not zero, to show that eating adds to it: health 1 plus
// two fruit gives 3.
INSTANTIATE_TEST_SUITE_P(
    Fruit, FruitUse,
    ::testing::Values(
        FruitCase{"attack", 2, 3, "1", "0", {"0", "0", "0"}, "恭喜!攻击:+6", {"3", "0", "0"}, "0"},
        FruitCase{"attack_onto_earlier",
                  2,
                  1,
                  "1",
                  "0",
                  {"4", "0", "0"},
                  "恭喜!攻击:+2",
                  {"5", "0", "0"},
                  "0"},
        FruitCase{"health", 3, 2, "1", "0", {"0", "1", "0"}, "恭喜!血量:+20", {"0", "3", "0"}, "0"},
        FruitCase{"four_defence_show_two",
                  4,
                  4,
                  "1",
                  "0",
                  {"0", "0", "0"},
                  "恭喜!防御:+2",
                  {"0", "0", "4"},
                  "0"},
        FruitCase{"three_defence",
                  4,
                  3,
                  "1",
                  "0",
                  {"0", "0", "0.5"},
                  "恭喜!防御:+1.5",
                  {"0", "0", "3.5"},
                  "0"},
        FruitCase{
            "one_defence", 4, 1, "1", "0", {"0", "0", "0"}, "恭喜!防御:+0.5", {"0", "0", "1"}, "0"},
        // 2 % of the level-10 threshold 750.
        FruitCase{"experience",
                  5,
                  2,
                  "10",
                  "3.5",
                  {"0", "0", "0"},
                  "恭喜!经验:+15",
                  {"0", "0", "0"},
                  "18.5"},
        // 5 × 1 × 0.01 in single precision is the float just below 0.05, and the general
        // form writes its shortest exact digits.
        FruitCase{"experience_fraction",
                  5,
                  1,
                  "1",
                  "0",
                  {"0", "0", "0"},
                  "恭喜!经验:+0.049999997",
                  {"0", "0", "0"},
                  "0.049999997"},
        // Past the table the last threshold, 1400000, holds.
        FruitCase{"experience_past_the_table",
                  5,
                  1,
                  "95",
                  "0",
                  {"0", "0", "0"},
                  "恭喜!经验:+14000",
                  {"0", "0", "0"},
                  "14000"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Items, UsingWhatIsNoLongerThereChangesAndSavesNothing) {
    set_count(3, 2);
    ASSERT_EQ(click("box[1]/button[0]"), "ok");
    // Set without a refresh, so the list still holds the item at position 0 and the use gets as
    // far as checking the count.
    rec().wp_sz[3] = "0";  // spent elsewhere while the panel was open
    // A copy taken after the count was zeroed, so the comparison below covers only what the click
    // does.
    dang before = rec();
    forget_file();
    ASSERT_EQ(click("but[11]"), "ok");
    EXPECT_EQ(messages(), std::vector<std::string>{"此物品数量不够!"});
    EXPECT_EQ(rec(), before);
    EXPECT_FALSE(file_written());
    EXPECT_EQ(cmd("alpha but[10]"), "1") << "the panel stays open";
}

// The forge spent the last of the item the panel shows, and the refreshed list ends before
// the panel's position: 使用 closes the panel and changes nothing.
TEST_F(Items, UseAfterTheListEndedBeforeThePanelsItemClosesThePanel) {
    set_count(2, 1);
    set_count(3, 2);
    ASSERT_EQ(click("box[1]/button[1]"), "ok");  // 血量果实, the second entry
    // The list shrinks to the attack fruit alone, while the panel still remembers position 1, now
    // one past the end.
    set_count(3, 0);                             // spent, and the list refreshed
    dang before = rec();
    forget_file();
    log->lines.clear();
    ASSERT_EQ(click("but[11]"), "ok");
    EXPECT_EQ(cmd("alpha but[10]"), "0") << "the panel closed";
    EXPECT_EQ(rec(), before);
    EXPECT_FALSE(file_written());
    EXPECT_TRUE(messages().empty());
    // An exception inside a click is caught and logged, so an empty log shows that the position
    // was checked and not merely that an error was swallowed.
    EXPECT_EQ(log->lines, std::vector<std::string>{});
}

// The panel stores a position, and 使用 looks the item up again when pressed. The five attack fruit
// are eaten for +10, and the health fruit the panel was opened on stay.
TEST_F(Items, UseActsOnWhateverItemHoldsThePositionNow) {
    set_count(3, 2);
    ASSERT_EQ(click("box[1]/button[0]"), "ok");  // 血量果实 at position 0
    set_count(2, 5);                             // 攻击果实 now takes position 0
    ASSERT_EQ(click("but[11]"), "ok");
    EXPECT_EQ(messages(), std::vector<std::string>{"恭喜!攻击:+10"});
    EXPECT_EQ(count(2), 0);
    EXPECT_EQ(count(3), 2);
}

TEST_F(Items, AddWpAddsAndSpendsAndStopsAtTheEndsOfItsRange) {
    wupin::add_wp(0, 250);
    wupin::add_wp(0, -100);
    EXPECT_EQ(rec().wp_sz[0], "150");
    wupin::add_wp(9, -3);  // callers test first; the count itself takes any amount
    EXPECT_EQ(rec().wp_sz[9], "-3");

    rec().wp_sz[0] = "2147483600";
    // Room is the distance to the largest int: 2147483647 - 2147483600 = 47. Adding 100 below
    // therefore adds only 47.
    EXPECT_EQ(wupin::room(0), 47);
    wupin::add_wp(0, 100);
    EXPECT_EQ(rec().wp_sz[0], "2147483647") << "the count stops at its maximum";
    EXPECT_EQ(wupin::room(0), 0);
    // The largest amount onto a full count: a plain int sum would overflow here, so the limit has
    // to be applied before or outside int arithmetic.
    wupin::add_wp(0, 2147483647);
    EXPECT_EQ(rec().wp_sz[0], "2147483647");
    rec().wp_sz[2] = "-2147483600";
    wupin::add_wp(2, -100);
    EXPECT_EQ(rec().wp_sz[2], "-2147483648") << "and at its minimum";
    rec().wp_sz[1] = "lots";
    // The old text is parsed before anything is written, so a failed add leaves the count as it
    // was.
    EXPECT_THROW(wupin::add_wp(1, 1), ParseError);
    EXPECT_EQ(rec().wp_sz[1], "lots");
    // Ids run from 0 to 9; 10 is the first one past the end and is refused with an exception.
    EXPECT_THROW(wupin::add_wp(10, 1), std::out_of_range);
}

TEST_F(Items, ANonNumericCountStopsTheRefreshWithAnErrorNotACrash) {
    rec().wp_sz[4] = "x3";
    EXPECT_THROW(wupin::wupin_dis(), ParseError);
    // Through the host's boundary a click that reaches it logs and the game goes on.
    rec().wp_sz[4] = "0";
    // set_count refreshes the list, which reads every count, so the bad one in slot 4 had to be
    // put right first.
    set_count(2, 1);
    // Written without a refresh, so the button from the valid count stays and can still be
    // clicked.
    rec().wp_sz[2] = "one";
    ASSERT_EQ(click("box[1]/button[0]"), "ok");
    // The click reports ok even though the use fails, because the exception is caught on the way
    // out; the log line is the only trace of it.
    EXPECT_EQ(click("but[11]"), "ok");
    EXPECT_TRUE(log->contains("[error] click:"));
    EXPECT_EQ(rec().wp_sz[2], "one");
    // The count is parsed before the bonus is granted, so a failure cannot hand out points for
    // fruit that were not taken.
    EXPECT_EQ(rec().add_sx, (std::vector<std::string>{"0", "0", "0"}));
}
