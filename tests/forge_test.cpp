// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The forge: every recipe's success, each failing test, the rolls, and what is saved.
#include <algorithm>
#include <deque>
#include <map>

#include "gear_fixture.h"
#include "platform/random.h"
#include "state/slots.h"
#include "state/tables/hecheng_table.h"

using namespace fz;
using namespace fz::test;

namespace {
using P = std::vector<std::pair<std::string, std::string>>;
using R = Recipe;

// Presses the forge's buttons against a bag and item counts set up by hand, and checks the
// message, the bag, the counts, the panel and the saved file after each press. Three table-driven
// suites cover a craft that succeeds, a refusal that must leave everything as it was, and a roll
// that spends material whether it wins or loses. Scripted draws make the outcome fixed and show
// how many rolls were taken, while seeded generators check repeatability and the odds. The last
// part checks the recipe table itself, so that a new or edited row keeps the shape the forge
// relies on.
constexpr int kGold = +Wid::gold, kDragon = +Wid::dragon_stone, kFusion = +Wid::fusion_stone;

// Each test starts with the forge already open, since a closed panel ignores its recipe buttons.
class Forge : public GearTest {
  protected:
    void SetUp() override {
        GearTest::SetUp();
        ASSERT_EQ(click("but[23]"), "ok");  // open the forge
    }
    // Presses the recipe's button on the forge panel.
    void run(Recipe recipe) {
        // Recipe buttons start at 1: recipe 0 is button[1] and recipe 11 is button[12].
        ASSERT_EQ(click("but[22]/button[" + std::to_string(+recipe + 1) + "]"), "ok");
    }
    // The host takes ownership of the generator. The returned pointer is for asking how many draws
    // are left, and is good only until another generator is set.
    platform::ScriptedRandom* script(std::deque<double> draws) {
        auto r = std::make_unique<platform::ScriptedRandom>(std::move(draws));
        auto* raw = r.get();
        host->set_random(std::move(r));
        return raw;
    }
    // Counts are kept as text in the record. They are written there directly, so refresh() is
    // needed to bring the panels in line before a button is pressed.
    void counts(int gold, int dragon, int fusion) {
        rec().wp_sz[kGold] = itext(gold);
        rec().wp_sz[kDragon] = itext(dragon);
        rec().wp_sz[kFusion] = itext(fusion);
        refresh();
    }
};

// The bag is in slot order, each piece given as its id and level. Counts that a case leaves out
// are 0.
struct Setup {
    std::vector<PieceSpec> bag;
    int gold = 0, dragon = 0, fusion = 0;
};

// --- Crafting ---

struct CraftCase {
    const char* what;
    Recipe recipe;
    Setup before;
    // The order is part of the expectation: pieces that are kept stay in their order, and the new
    // one comes last.
    P bag_after;
    int gold_after, dragon_after;
};

// Test lists and failures name the case, not its bytes.
void PrintTo(const CraftCase& c, std::ostream* os) {
    *os << c.what;
}
// Combines the forge fixture with the parameter interface, because the fixture already brings its
// own test base class.
class Craft : public Forge, public ::testing::WithParamInterface<CraftCase> {};

TEST_P(Craft, SpendsDestroysAddsAndSaves) {
    const CraftCase& c = GetParam();
    set_bag(c.before.bag);
    // The fusion count of 3 is there to show that no craft touches it.
    counts(c.before.gold, c.before.dragon, 3);
    // One draw is on offer, so a roll taken by mistake would show as none left.
    auto* rolls = script({1});
    // Called after the setup, so that a file found later was written by the press itself.
    forget_file();
    int clicks = audio().clicks;
    run(c.recipe);
    EXPECT_EQ(audio().clicks, clicks + 1);
    EXPECT_EQ(messages_at(), (std::vector<std::pair<std::string, float>>{{"合成成功!", 80.0f}}));
    EXPECT_EQ(bag(), c.bag_after);
    EXPECT_EQ(count(kGold), c.gold_after);
    EXPECT_EQ(count(kDragon), c.dragon_after);
    EXPECT_EQ(count(kFusion), 3);
    EXPECT_EQ(rolls->left(), 1u) << "crafting never rolls";
    // The bag panel and the gold label show the result at once.
    const auto& added = rec().zhuangbei_sz.back();
    // The made piece is appended, so its button is the last filled one.
    size_t last = rec().zhuangbei_sz.size() - 1;
    EXPECT_EQ(text("image[3]/button[" + std::to_string(last) + "]/text[0]"), added.name);
    EXPECT_EQ(text("text[6]"), "金币:" + itext(c.gold_after));
    ASSERT_TRUE(file_written());
    // The file must hold the whole record as it is in memory, not only the bag.
    EXPECT_EQ(file_record(), rec());
}

// The three pieces that recipes 0 to 2 share, each at level 25; a sword at 24 is refused below.
const std::vector<PieceSpec> kBasics{{0, 25}, {1, 25}, {2, 25}};

// Takes the first list by value, so shared lists such as kBasics are not changed by the cases
// built on them.
std::vector<PieceSpec> with(std::vector<PieceSpec> a, const std::vector<PieceSpec>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// For tunhong, 1500 gold less 1000 leaves 500; pieces 0, 1, 2 and 3 go, piece 5 stays in front and
// piece 4 is added behind it. For yuqiang, 12000 gold and 11 stones become 2000 and 1. The zhuiyue
// and longdan cases hold an item their recipe does not ask for, 4 stones and 50 gold, and must
// keep it.
INSTANTIATE_TEST_SUITE_P(
    Recipes, Craft,
    ::testing::Values(
        // An unrelated piece ahead of the materials stays, and the result goes last.
        CraftCase{"tunhong",
                  R::tunhong,
                  {with({{5, 3}}, with(kBasics, {{3, 10}})), 1500},
                  P{{"5", "3"}, {"4", "1"}},
                  500,
                  0},
        CraftCase{"panshi", R::panshi, {with(kBasics, {{5, 10}}), 1000}, P{{"6", "1"}}, 0, 0},
        CraftCase{"zhuiyue",
                  R::zhuiyue,
                  {with(kBasics, {{7, 10}, {11, 2}}), 1000, 4},
                  P{{"11", "2"}, {"8", "1"}},
                  0,
                  4},
        CraftCase{
            "yuqiang", R::yuqiang, {{{4, 1}, {6, 1}, {8, 1}}, 12000, 11}, P{{"9", "1"}}, 2000, 1},
        CraftCase{"longdan_needs_no_gold",
                  R::longdan,
                  {{{3, 10}, {5, 10}, {7, 10}}, 50, 5},
                  P{{"10", "1"}},
                  50,
                  0},
        CraftCase{"jueshi",
                  R::jueshi,
                  {{{11, 25}, {12, 25}, {13, 25}, {14, 10}}, 10000},
                  P{{"15", "1"}},
                  0,
                  0}),
    [](const auto& info) { return std::string(info.param.what); });

// --- Every failing test: its message, and nothing changed, rolled or saved ---

struct RefusalCase {
    const char* what;
    Recipe recipe;
    Setup before;
    std::string message;
};

// Test lists and failures name the case, not its bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.what;
}
class Refusal : public Forge, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, ShowsItsMessageAndChangesNothing) {
    const RefusalCase& c = GetParam();
    set_bag(c.before.bag);
    counts(c.before.gold, c.before.dragon, c.before.fusion);
    auto* rolls = script({1});
    // A full copy of the record, taken once the setup is done. Comparing all of it also catches a
    // part or a stone that was taken before a later test failed.
    dang before = rec();
    forget_file();
    run(c.recipe);
    EXPECT_EQ(messages_at(), (std::vector<std::pair<std::string, float>>{{c.message, 80.0f}}));
    EXPECT_EQ(rec(), before);
    EXPECT_FALSE(file_written());
    EXPECT_EQ(rolls->left(), 1u) << "no roll before every test has passed";
}

// Built from kBasics, so it must stay below it: objects at this level are set up in the order in
// which they are written in the file.
const std::vector<PieceSpec> kTunhong = with(kBasics, {{3, 10}});
const std::vector<PieceSpec> kTrio{{4, 1}, {6, 1}, {8, 1}};
const std::vector<PieceSpec> kJipin{{11, 25}, {12, 25}, {13, 25}, {14, 10}};

// Most limits are tried one short of what is needed: 999 gold for 1000, level 24 for 25, 9 stones
// for 10. Other cases fix which message wins when several tests would fail. With 9999 gold and no
// stones, yuqiang names the gold; with no parts at all but piece 17 in the bag, jueshi says that
// only one may exist, since a later stage counts as the same kind.
INSTANTIATE_TEST_SUITE_P(
    Recipes, Refusal,
    ::testing::Values(
        RefusalCase{"r0_gold", R::tunhong, {kTunhong, 999}, "合成失败,金币不足!"},
        RefusalCase{"r0_sword_below_cap",
                    R::tunhong,
                    {{{0, 24}, {1, 25}, {2, 25}, {3, 10}}, 1000},
                    "合成失败,铁剑不符合要求!"},
        RefusalCase{"r0_first_missing_piece_named",
                    R::tunhong,
                    {{{0, 25}, {2, 25}}, 1000},
                    "合成失败,头盔不符合要求!"},
        RefusalCase{"r0_qixue_below_cap",
                    R::tunhong,
                    {with(kBasics, {{3, 9}}), 1000},
                    "合成失败,泣血不符合要求!"},
        RefusalCase{"r0_one_of_a_kind",
                    R::tunhong,
                    {with(kTunhong, {{4, 1}}), 1000},
                    "合成失败,吞虹剑只能存在一件!"},
        RefusalCase{"r1_kuanggu", R::panshi, {kTunhong, 1000}, "合成失败,狂骨不符合要求!"},
        RefusalCase{"r1_one_of_a_kind",
                    R::panshi,
                    {with(kBasics, {{5, 10}, {6, 1}}), 1000},
                    "合成失败,磐石只能存在一件!"},
        RefusalCase{
            "r2_xunjie", R::zhuiyue, {with(kBasics, {{7, 9}}), 1000}, "合成失败,迅捷不符合要求!"},
        RefusalCase{"r2_one_of_a_kind",
                    R::zhuiyue,
                    {with(kBasics, {{7, 10}, {8, 1}}), 1000},
                    "合成失败,追月弓只能存在一件!"},
        RefusalCase{"r3_gold_before_stones", R::yuqiang, {kTrio, 9999, 0}, "合成失败,金币不足!"},
        RefusalCase{"r3_stones", R::yuqiang, {kTrio, 10000, 9}, "合成失败,龙魂晶石不足!"},
        RefusalCase{"r3_tunhong_named_first",
                    R::yuqiang,
                    {{{6, 1}, {8, 1}}, 10000, 10},
                    "合成失败,吞虹剑不符合要求!"},
        RefusalCase{
            "r3_zhuiyue", R::yuqiang, {{{4, 1}, {6, 1}}, 10000, 10}, "合成失败,追月弓不符合要求!"},
        RefusalCase{"r3_one_of_a_kind",
                    R::yuqiang,
                    {with(kTrio, {{9, 2}}), 10000, 10},
                    "合成失败,遇强则强只能存在一件!"},
        RefusalCase{
            "r4_stones", R::longdan, {{{3, 10}, {5, 10}, {7, 10}}, 0, 4}, "合成失败,龙魂晶石不足!"},
        RefusalCase{"r4_kuanggu",
                    R::longdan,
                    {{{3, 10}, {5, 9}, {7, 10}}, 0, 5},
                    "合成失败,狂骨不符合要求!"},
        RefusalCase{"r4_one_of_a_kind",
                    R::longdan,
                    {{{3, 10}, {5, 10}, {7, 10}, {10, 1}}, 0, 5},
                    "合成失败,龙胆只能存在一件!"},
        RefusalCase{"r6_gold", R::jueshi, {kJipin, 9999}, "合成失败,金币不足!"},
        RefusalCase{"r6_kind_before_pieces",
                    R::jueshi,
                    {{{17, 1}}, 10000},
                    "合成失败,绝世好剑只能存在一件!"},
        RefusalCase{"r6_fangtian",
                    R::jueshi,
                    {{{11, 25}, {12, 25}, {13, 25}, {14, 9}}, 10000},
                    "合成失败,方天戟不符合要求!"},
        RefusalCase{"r5_no_longdan", R::yuqiang_up, {{{9, 1}}}, "合成失败,龙胆不符合要求!"},
        RefusalCase{"r5_no_yuqiang", R::yuqiang_up, {{{10, 1}}}, "合成失败,没找到神器遇强则强!"},
        RefusalCase{"r5_at_the_top",
                    R::yuqiang_up,
                    {{{9, 3}, {10, 1}}},
                    "合成失败,神器遇强则强已经最高级啦!"},
        RefusalCase{
            "r7_stones", R::jueshi_2, {{{15, 1}, {14, 10}}, 0, 0, 4}, "合成失败,融合石不足!"},
        RefusalCase{"r7_material",
                    R::jueshi_2,
                    {{{15, 1}, {14, 9}}, 0, 0, 5},
                    "融合失败,方天戟不符合要求!"},
        RefusalCase{
            "r7_no_stage", R::jueshi_2, {{{14, 10}}, 0, 0, 5}, "融合失败,没找到神器绝世好剑!"},
        RefusalCase{
            "r8_stones", R::jueshi_3, {{{16, 1}, {5, 10}}, 0, 0, 0}, "合成失败,融合石不足!"},
        RefusalCase{
            "r8_material", R::jueshi_3, {{{16, 1}, {5, 9}}, 0, 0, 5}, "融合失败,狂骨不符合要求!"},
        RefusalCase{"r8_wrong_stage_held",
                    R::jueshi_3,
                    {{{15, 1}, {5, 10}}, 0, 0, 5},
                    "融合失败,没找到神器绝世好剑\u2161!"},
        RefusalCase{"r9_material", R::jueshi_4, {{{17, 1}}, 0, 0, 5}, "融合失败,狂骨不符合要求!"},
        RefusalCase{"r9_no_stage",
                    R::jueshi_4,
                    {{{16, 1}, {5, 10}}, 0, 0, 5},
                    "融合失败,没找到神器绝世好剑\u2162!"},
        RefusalCase{
            "r10_material", R::jueshi_5, {{{18, 1}, {3, 9}}, 0, 0, 5}, "融合失败,泣血不符合要求!"},
        RefusalCase{"r10_no_stage",
                    R::jueshi_5,
                    {{{3, 10}}, 0, 0, 5},
                    "融合失败,没找到神器绝世好剑\u2163!"},
        RefusalCase{"r11_material", R::jueshi_6, {{{19, 1}}, 0, 0, 9}, "融合失败,泣血不符合要求!"},
        RefusalCase{"r11_no_stage",
                    R::jueshi_6,
                    {{{18, 1}, {3, 10}}, 0, 0, 5},
                    "融合失败,没找到神器绝世好剑\u2164!"}),
    [](const auto& info) { return std::string(info.param.what); });

// --- The rolls ---

struct RollCase {
    const char* what;
    Recipe recipe;
    Setup before;
    // A draw of 1 wins and a draw of 0 loses.
    int roll;
    std::string message;
    P bag_after;
    int fusion_after;
};

// Test lists and failures name the case, not its bytes.
void PrintTo(const RollCase& c, std::ostream* os) {
    *os << c.what;
}
class Roll : public Forge, public ::testing::WithParamInterface<RollCase> {};

TEST_P(Roll, MaterialIsSpentWhateverTheRollAndTheRecordIsSaved) {
    const RollCase& c = GetParam();
    set_bag(c.before.bag);
    counts(c.before.gold, c.before.dragon, c.before.fusion);
    // Exactly one draw is queued, and none may be left after the press.
    auto* rolls = script({static_cast<double>(c.roll)});
    forget_file();
    run(c.recipe);
    EXPECT_EQ(rolls->left(), 0u) << "one roll";
    EXPECT_EQ(messages_at(), (std::vector<std::pair<std::string, float>>{{c.message, 80.0f}}));
    EXPECT_EQ(bag(), c.bag_after);
    EXPECT_EQ(count(kFusion), c.fusion_after);
    // The gold and dragon stones some cases hold are there to show that a roll does not spend
    // them.
    EXPECT_EQ(count(kGold), c.before.gold);
    EXPECT_EQ(count(kDragon), c.before.dragon);
    // Looks past the end of the new bag on purpose. A roll shortens the bag, and the freed slots
    // must go blank instead of keeping the old level.
    for (size_t k = 0; k < 6; ++k)
        EXPECT_EQ(text("image[3]/button[" + std::to_string(k) + "]/text[1]"),
                  k < c.bag_after.size() ? "Lv " + c.bag_after[k].second : "")
            << "the bag panel is redrawn, slot " << k;
    ASSERT_TRUE(file_written());
    EXPECT_EQ(file_record(), rec());
}

// In r7, 7 fusion stones less 5 leave 2 on either outcome, and piece 14 is gone. A win also
// removes piece 15 and adds 16 at the end, behind piece 1. A loss leaves 15 where it was, in
// front. The upgrade in r5 differs: piece 9 keeps its place and only its level goes from 1 to 2.
INSTANTIATE_TEST_SUITE_P(
    Recipes, Roll,
    ::testing::Values(
        // The 龙胆 sits ahead of the 遇强则强, so destroying it moves the piece upgraded.
        RollCase{"r5_success",
                 R::yuqiang_up,
                 {{{1, 2}, {10, 1}, {9, 1}}, 7, 3},
                 1,
                 "升级成功!神器等级+1!",
                 P{{"1", "2"}, {"9", "2"}},
                 0},
        RollCase{"r5_failure",
                 R::yuqiang_up,
                 {{{9, 2}, {10, 1}}, 7, 3},
                 0,
                 "升级失败!,龙胆已销毁!",
                 P{{"9", "2"}},
                 0},
        RollCase{"r7_success",
                 R::jueshi_2,
                 {{{15, 1}, {14, 10}, {1, 1}}, 0, 0, 7},
                 1,
                 "融合成功!绝世好剑\u2161!",
                 P{{"1", "1"}, {"16", "1"}},
                 2},
        RollCase{"r7_failure",
                 R::jueshi_2,
                 {{{15, 1}, {14, 10}, {1, 1}}, 0, 0, 7},
                 0,
                 "融合失败!,方天戟已销毁!",
                 P{{"15", "1"}, {"1", "1"}},
                 2},
        RollCase{"r8_success",
                 R::jueshi_3,
                 {{{5, 10}, {16, 1}}, 0, 0, 5},
                 1,
                 "融合成功!绝世好剑\u2162!",
                 P{{"17", "1"}},
                 0},
        RollCase{"r8_failure",
                 R::jueshi_3,
                 {{{5, 10}, {16, 1}}, 0, 0, 5},
                 0,
                 "融合失败!,材料已销毁!",
                 P{{"16", "1"}},
                 0},
        RollCase{"r9_success",
                 R::jueshi_4,
                 {{{17, 1}, {5, 10}}, 0, 0, 6},
                 1,
                 "融合成功!绝世好剑\u2163!",
                 P{{"18", "1"}},
                 1},
        RollCase{"r9_failure",
                 R::jueshi_4,
                 {{{17, 1}, {5, 10}}, 0, 0, 6},
                 0,
                 "融合失败!,材料已销毁!",
                 P{{"17", "1"}},
                 1},
        RollCase{"r10_success",
                 R::jueshi_5,
                 {{{18, 1}, {3, 10}}, 0, 0, 5},
                 1,
                 "融合成功!绝世好剑\u2164!",
                 P{{"19", "1"}},
                 0},
        RollCase{"r10_failure",
                 R::jueshi_5,
                 {{{18, 1}, {3, 10}}, 0, 0, 5},
                 0,
                 "融合失败!,材料已销毁!",
                 P{{"18", "1"}},
                 0},
        RollCase{"r11_success",
                 R::jueshi_6,
                 {{{19, 1}, {3, 10}}, 0, 0, 5},
                 1,
                 "融合成功!绝世好剑\u2165!",
                 P{{"20", "1"}},
                 0},
        RollCase{"r11_failure",
                 R::jueshi_6,
                 {{{19, 1}, {3, 10}}, 0, 0, 5},
                 0,
                 "融合失败!,材料已销毁!",
                 P{{"19", "1"}},
                 0}),
    [](const auto& info) { return std::string(info.param.what); });
}  // namespace

TEST_F(Forge, FixedSeedGivesBothOutcomesAndTheSameRunTwice) {
    auto attempts = [&](uint64_t seed) {
        // Seeding anew on each call restarts the sequence, which is what lets two calls be
        // compared.
        host->set_random(platform::make_random(seed));
        std::string outcomes;
        for (int i = 0; i < 16; ++i) {
            // Clears away the last round's message, since the check below expects exactly one.
            quiet();
            // Bag and stones are filled again for each attempt, because win or lose the last one
            // used them up.
            set_bag({{15, 1}, {14, 10}});
            counts(0, 0, 5);
            run(R::jueshi_2);
            EXPECT_EQ(count(kFusion), 0);
            if (bag() == P{{"16", "1"}}) {
                EXPECT_EQ(messages(), std::vector<std::string>{"融合成功!绝世好剑\u2161!"});
                // The outcomes are kept in order as a string, so the comparison at the end covers
                // each roll and not just the number of wins.
                outcomes += '1';
            } else {
                EXPECT_EQ(bag(), (P{{"15", "1"}}));
                EXPECT_EQ(messages(), std::vector<std::string>{"融合失败!,方天戟已销毁!"});
                outcomes += '0';
            }
            EXPECT_EQ(file_record(), rec());
        }
        return outcomes;
    };
    std::string first = attempts(20240611);
    // A seed that only won or only lost would make the comparison of the two runs say little.
    EXPECT_NE(first.find('1'), std::string::npos) << first;
    EXPECT_NE(first.find('0'), std::string::npos) << first;
    EXPECT_EQ(attempts(20240611), first);
}

// A roll is an even chance: over many fusions from a fixed seed about half succeed, so a
// player who fuses ten times loses about five sets of material, not seven.
TEST_F(Forge, AboutHalfTheRollsWin) {
    host->set_random(platform::make_random(7));
    const int tries = 400;
    int won = 0;
    for (int i = 0; i < tries; ++i) {
        set_bag({{15, 1}, {14, 10}});
        counts(0, 0, 5);
        run(R::jueshi_2);
        // The comparison is made first, and its result adds 1 for a win and 0 for a loss.
        won += bag() == P{{"16", "1"}};
    }
    quiet();
    // The band is 160 to 240 wins out of 400. An even chance gives 200 with a standard deviation
    // of 10, so the limits lie four deviations out, and the fixed seed gives the same count on
    // each run.
    EXPECT_GE(won, tries * 2 / 5);
    EXPECT_LE(won, tries * 3 / 5);
}

TEST_F(Forge, RecipeOutsideTheTableOnlyRefreshesAndSaves) {
    // The first number past the table, one far past it, and a negative one.
    for (int recipe : {+Recipe::count, 40, -1}) {
        // Each round sets a different amount, for instance 110 for 40 and 69 for -1, so a label
        // left from the round before cannot pass.
        rec().wp_sz[kGold] = itext(70 + recipe);  // not yet shown
        dang before = rec();
        forget_file();
        // Called directly, because no button leads to these numbers.
        zhuye::hecheng(recipe);
        EXPECT_EQ(rec(), before);
        EXPECT_EQ(text("text[6]"), "金币:" + itext(70 + recipe));
        EXPECT_TRUE(messages().empty());
        ASSERT_TRUE(file_written());
        EXPECT_EQ(file_record(), rec());
    }
}

TEST_F(Forge, TwelveRecipeButtonsAndThePanelClosesOnItsBackground) {
    // One more than the twelve recipes, which is why the recipe buttons are counted from 1.
    EXPECT_EQ(globe::g_arry_but[+but::forge]->buttons().size(), 13u);
    EXPECT_EQ(cmd("alpha but[22]"), "1");
    ASSERT_EQ(click("but[22]"), "ok");
    EXPECT_EQ(cmd("alpha but[22]"), "0");
    EXPECT_EQ(click("but[22]/button[1]"), "ignored") << "a closed forge takes no recipe";
}

TEST_F(Forge, RequirementTestAsksForThePieceOfTheKindAtItsCap) {
    set_bag({{0, 25}, {3, 10}, {4, 1}});
    // The cap differs by piece: 25 for piece 0, 10 for piece 3, and 1 for piece 4, which passes as
    // soon as it is held.
    EXPECT_TRUE(zhuye::wuqi_hg(0));
    EXPECT_TRUE(zhuye::wuqi_hg(3));
    EXPECT_TRUE(zhuye::wuqi_hg(4));
    EXPECT_FALSE(zhuye::wuqi_hg(1));
    // Any stage of the 绝世好剑 family stands for the whole kind.
    set_bag({{16, 1}});
    // Piece 16 answers for both an earlier and a later stage, so this test alone does not tell
    // which stage is in the bag.
    EXPECT_TRUE(zhuye::wuqi_hg(15));
    EXPECT_TRUE(zhuye::wuqi_hg(20));
    EXPECT_THROW(zhuye::wuqi_hg(21), std::out_of_range);

    set_bag({{1, 1}, {0, 2}, {2, 3}});
    // Destroying goes by id, not by slot: piece 0 is in the second slot here, and the others close
    // up in order.
    zhuye::wuqi_xiaohui(0);
    zhuye::wuqi_xiaohui(7);  // not held: nothing
    EXPECT_EQ(bag(), (P{{"1", "1"}, {"2", "3"}}));
}

// --- The recipe table ---

namespace {
using enum RecipeKind;

// Built from the enum's count, so a recipe added to the enum is put through the row tests without
// being listed here.
const std::vector<Recipe> kEveryRecipe = [] {
    std::vector<Recipe> out;
    for (int r = 0; r < +Recipe::count; ++r) out.push_back(static_cast<Recipe>(r));
    return out;
}();

// The range is checked as well as none, because the id is used as an index into the piece table.
bool real_piece(Zid z) {
    return z != Zid::none && +z >= 0 && +z < +Zid::count;
}
const gouzao_zb& piece_row(Zid z) {
    return zhuangbei::zhuangbei_gouzao_sz.at(static_cast<size_t>(+z));
}
// Leaves out the unused slots, so the size of the result is the number of parts the recipe spends.
std::vector<Zid> parts(const hecheng_gouzao& r) {
    std::vector<Zid> out;
    for (Zid z : r.parts)
        if (z != Zid::none) out.push_back(z);
    return out;
}
// The ids in shengji_name are text, so the piece's number is turned into text before the search.
bool levels_by_purchase(Zid z) {
    const auto& s = zhuangbei::shengji_name;
    return std::find(s.begin(), s.end(), itext(+z)) != s.end();
}

class RecipeRow : public ::testing::TestWithParam<Recipe> {
  protected:
    // The recipe's number is its index in the table. A number with no row throws from at() and
    // fails the test.
    const hecheng_gouzao& row() { return kHechengTable.at(static_cast<size_t>(+GetParam())); }
};
}  // namespace

TEST_P(RecipeRow, NamesRealPiecesAndItemsInTheShapeOfItsKind) {
    const hecheng_gouzao& r = row();
    // An assertion that ends the test, since the rows of these pieces are looked up further down.
    ASSERT_TRUE(real_piece(r.result));
    EXPECT_GE(r.gold, 0);
    EXPECT_GE(r.stones, 0);
    // The kind of stone matters only if some are needed, so a recipe without stones may leave it
    // at anything.
    if (r.stones > 0) {
        EXPECT_TRUE(+r.stone > +Wid::gold && +r.stone < +Wid::count) << "a stone is an item";
    }
    // The parts come first, and none is named twice: each is destroyed once.
    std::vector<Zid> ps = parts(r);
    ASSERT_FALSE(ps.empty());
    // Unused slots may stand only at the end. With parts a, none, b the list has two entries, slot
    // 1 is none although 1 is less than 2, and the check fails.
    for (size_t k = 0; k < r.parts.size(); ++k)
        EXPECT_EQ(r.parts[k] == Zid::none, k >= ps.size()) << "part " << k;
    for (Zid z : ps) {
        EXPECT_TRUE(real_piece(z)) << +z;
        EXPECT_EQ(std::count(ps.begin(), ps.end(), z), 1) << +z;
        EXPECT_NE(z, r.result) << "a recipe does not spend its own result";
    }
    switch (r.kind) {
        case craft:
            EXPECT_EQ(r.stage, Zid::none);
            // A made piece is one of a kind: a level-up piece would make the test pointless.
            EXPECT_FALSE(levels_by_purchase(r.result));
            // A craft is refused while a piece of the result's family is held, as piece 17 blocks
            // 绝世好剑. A part from that same family would make the recipe impossible to complete.
            for (Zid z : ps) EXPECT_NE(piece_row(z).leixing, piece_row(r.result).leixing) << +z;
            break;
        case upgrade:
            EXPECT_EQ(r.stage, r.result) << "an upgrade raises the piece it names";
            EXPECT_GT(std::stoi(piece_row(r.stage).max_level), 1) << "it has a level to reach";
            // Only an upgrade can find its piece already at the highest level, so it needs a text
            // for that.
            EXPECT_NE(std::string(r.at_top), "");
            EXPECT_EQ(r.gold, 0);
            break;
        case fusion:
            // The stage must be real before its row is read on the next line.
            ASSERT_TRUE(real_piece(r.stage));
            EXPECT_EQ(piece_row(r.stage).leixing, piece_row(r.result).leixing)
                << "a fusion moves one family a stage on";
            EXPECT_GT(r.stones, 0);
            EXPECT_EQ(r.gold, 0);
            // The failure text speaks of one material, and the text test below reads the first
            // part only.
            EXPECT_EQ(ps.size(), 1u);
            break;
    }
}

TEST_P(RecipeRow, ARollsTextsNameWhatTheyAreAbout) {
    const hecheng_gouzao& r = row();
    // Crafts are done with here; the checks below read the stage's row, and a craft has no stage.
    if (r.kind == craft) {
        // A craft's texts are made of the names: texts of its own would never show.
        for (const char* t : {r.bad_part, r.not_found, r.at_top, r.success, r.failure})
            EXPECT_STREQ(t, "");
        return;
    }
    auto has = [](const char* text, const std::string& name) {
        return std::string(text).find(name) != std::string::npos;
    };
    ASSERT_EQ(parts(r).size(), 1u);
    // Only the piece's name and the ending are looked for, as the openings differ: some texts
    // begin with 合成失败 and others with 融合失败.
    EXPECT_TRUE(has(r.bad_part, piece_row(parts(r)[0]).name + "不符合要求!")) << r.bad_part;
    EXPECT_TRUE(has(r.not_found, "没找到神器" + piece_row(r.stage).name + "!")) << r.not_found;
    EXPECT_NE(std::string(r.failure), "");
    // A fusion's success text is fully fixed by the piece it makes. An upgrade makes no new piece,
    // so its text only has to be there.
    if (r.kind == fusion) {
        EXPECT_EQ(std::string(r.success), "融合成功!" + piece_row(r.result).name + "!");
    } else {
        EXPECT_NE(std::string(r.success), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RecipeRow, ::testing::ValuesIn(kEveryRecipe),
                         [](const auto& info) { return "recipe_" + std::to_string(+info.param); });

TEST(RecipeTable, EachPieceIsMadeByOneRecipeAndTheFamilyIsOneChain) {
    std::map<Zid, int> made;
    // An upgrade is left out because its result is the piece it starts from, which a craft already
    // makes; counting it would give that piece two makers.
    for (const hecheng_gouzao& r : kHechengTable)
        if (r.kind != upgrade) ++made[r.result];
    for (const auto& [z, n] : made) EXPECT_EQ(n, 1) << "piece " << +z;
    // From 绝世好剑 each fusion's result is the next one's stage, up to the last stage.
    Zid at = Zid::jueshi;
    int steps = 0;
    // Passes over the table are repeated until one finds no further fusion, so the chain is found
    // in whatever order the rows stand.
    for (bool moved = true; moved;) {
        moved = false;
        for (const hecheng_gouzao& r : kHechengTable)
            if (r.kind == fusion && r.stage == at) {
                at = r.result;
                ++steps;
                moved = true;
            }
        // Fusions that led back to an earlier stage would keep the loop going for ever; more steps
        // than there are recipes can only mean that.
        ASSERT_LE(steps, +Recipe::count) << "the fusions loop";
    }
    EXPECT_EQ(at, Zid::jueshi_6);
    // Five fusions lead through the stages from piece 15 to piece 20, so a row that skipped a
    // stage would be noticed even though the end is reached.
    EXPECT_EQ(steps, 5);
}
