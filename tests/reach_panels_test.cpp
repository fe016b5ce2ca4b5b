// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What is within reach: the shop's and the forge's marks against the cases that fail, the
// panels that show a changed figure at once, the boss victory's mark, and 回购.
#include "battle/card.h"
#include "gear/forge.h"
#include "gear/shangdian.h"
#include "gear_fixture.h"
#include "layout/shop_forge_panels.h"
#include "state/slots.h"

using namespace fz;
using namespace fz::test;

namespace {

// Builds the path that click() and text() take for a key of the but array. The unary plus turns
// the enumerator into its number, the same number that indexes g_arry_but in the helpers below, so
// a path and a direct lookup reach the same node.
std::string path(but b) {
    return "but[" + std::to_string(+b) + "]";
}

// Reads marks off the labels the player sees, not from the record, so a test that uses these
// helpers fails when the state is right but the screen was not redrawn. The helpers go by
// position: reordering the labels or buttons of a list means changing the indices here too.
class Reach : public GearTest {
  protected:
    // Offer k is simply button k of the shop list, with no offset. Both lookups use at(), so a bad
    // index throws; a negative k becomes a huge size_t and throws as well.
    Node* offer_button(int k) {
        return globe::g_funqin_sz.at(+box::shop_list)->buttons().at(static_cast<size_t>(k));
    }
    // Price, status and lock lines of offer k as the list shows them.
    std::string offer_line(int k) {
        // Label 3 holds the status and label 4 the lock. An offer that is not locked has an empty
        // lock text, so its joined line ends in the bare separator, as in "Lv 3/25 | ", and the
        // expected strings must keep that trailing space.
        auto l = offer_button(k)->labels();
        return l.at(3)->text() + " | " + l.at(4)->text();
    }
    // Label 2 is the price. Only its colour is read here, since short gold is marked in the list
    // by colour and not by words.
    ui::Color price_colour(int k) { return offer_button(k)->labels().at(2)->label()->color; }
    ui::Color status_colour(int k) { return offer_button(k)->labels().at(3)->label()->color; }
    // Recipe k sits on button k + 1 of the forge node, so recipe 0 is button 1; the presses in the
    // tests below add the same 1. The status is the last label of the button, so a label appended
    // after it would be read in its place.
    std::string recipe_status(int k) {
        return globe::g_arry_but.at(+but::forge)
            ->buttons()
            .at(static_cast<size_t>(k) + 1)
            ->labels()
            .back()
            ->text();
    }
    // Reads one line of the character panel by its text index; the tests below use entry 3, the
    // attack line.
    std::string panel(int entry) {
        return text("image[" + std::to_string(+image::hero_panel) + "]/text[" +
                    std::to_string(entry) + "]");
    }
};

// One shop state and the marks expected for it. Each bag entry is a piece number and its level:
// {1, 3} with Offer::toukui gives "Lv 3/25". The stage is text because it goes into the record's
// jieduan as it stands.
struct OfferCase {
    // Also becomes the end of the test's name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* what;
    std::vector<PieceSpec> bag;
    int gold;
    const char* stage;
    Offer offer;
    const char* line;     // status | lock
    bool price_warns;     // the price in the warning colour
    const char* detail;   // the detail panel's line
    bool capped = false;  // the status in the colour of a piece at its top
};
// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter. Without
// it a failure would show the raw bytes of the struct.
void PrintTo(const OfferCase& c, std::ostream* os) {
    *os << c.what;
}

class OfferMarks : public Reach, public ::testing::WithParamInterface<OfferCase> {};

// Checks one offer twice over: its line and colours in the list, then the detail line after the
// offer is picked. Bag, gold and stage are set before the shop is opened, so the marks come from
// the opening itself, with no tick in between.
TEST_P(OfferMarks, ShowLevelLockAndShortGold) {
    const OfferCase& c = GetParam();
    set_bag(c.bag);
    set_count(0, c.gold);
    rec().jieduan = c.stage;
    ASSERT_EQ(click(path(but::open_shop)), "ok");
    const int k = +c.offer;
    EXPECT_EQ(offer_line(k), c.line);
    // Compares floats exactly, which holds only while the shown colour is made by the same
    // division, such as 236 / 255.0f. A colour worked out another way could look the same and
    // still fail here.
    auto same = [](ui::Color a, int r, int g, int b) {
        return a.r == r / 255.0f && a.g == g / 255.0f && a.b == b / 255.0f;
    };
    // The test knows only the ordinary price colour: a warning is any colour other than this one.
    // A new warning colour passes unchanged, while a new ordinary colour must be changed here too.
    EXPECT_EQ(same(price_colour(k), 236, 194, 98), !c.price_warns);
    EXPECT_EQ(same(status_colour(k), 130, 220, 140), c.capped);
    // Picking the offer fills the detail panel, whose last label is the line compared next. For a
    // locked piece that line is the lock reason alone, without level or price.
    ASSERT_EQ(click("box[3]/button[" + std::to_string(k) + "]"), "ok");
    EXPECT_EQ(globe::g_arry_but.at(+but::offer_detail)->labels().back()->text(), c.detail);
}

// Most cases stand in pairs around a limit. With a price of 100, 99 gold warns and says 1 short,
// while exactly 100 does not; 4999 and 5000 do the same for the dearer offers. Level 24 of 25 is
// open and 25 is full; five pieces leave room and six do not. Stage "0" locks the jipin offers,
// "1" and "2" open them. The lambda turns each case's what into its test name.
INSTANTIATE_TEST_SUITE_P(
    Shop, OfferMarks,
    ::testing::Values(OfferCase{"short_gold",
                                {{1, 1}},
                                99,
                                "0",
                                Offer::tiejian,
                                "未拥有 · 上限25级 | ",
                                true,
                                "未拥有 · 上限25级 · 价格100G · 金币不足,还差1G"},
                      OfferCase{"enough_gold",
                                {{1, 3}},
                                100,
                                "0",
                                Offer::toukui,
                                "Lv 3/25 | ",
                                false,
                                "Lv 3/25 · 价格100G"},
                      OfferCase{"locked_piece",
                                {},
                                90000,
                                "0",
                                Offer::jipin_kui,
                                "未拥有 · 上限25级 | 击败魔*曹操后解锁",
                                false,
                                "锁定:击败魔*曹操后解锁"},
                      OfferCase{"unlocked_after_the_boss",
                                {},
                                90000,
                                "1",
                                Offer::jipin_kui,
                                "未拥有 · 上限25级 | ",
                                false,
                                "未拥有 · 上限25级 · 价格5000G"},
                      OfferCase{"at_the_cap",
                                {{0, 25}},
                                500,
                                "0",
                                Offer::tiejian,
                                "已满级 25/25 | ",
                                false,
                                "已满级 25/25 · 价格100G · 满级,不能再升级",
                                true},
                      OfferCase{"full_bag",
                                {{0, 3}, {1, 3}, {2, 3}, {3, 1}, {5, 1}, {7, 1}},
                                9000,
                                "1",
                                Offer::jipin_jian,
                                "未拥有 · 上限25级 | ",
                                false,
                                "未拥有 · 上限25级 · 价格5000G · 装备栏已满"},
                      // Each mark at the edge of its figure, on the side that does not set it.
                      OfferCase{"one_below_the_cap",
                                {{0, 24}},
                                500,
                                "0",
                                Offer::tiejian,
                                "Lv 24/25 | ",
                                false,
                                "Lv 24/25 · 价格100G"},
                      OfferCase{"gold_exactly_a_jipin_price",
                                {},
                                5000,
                                "1",
                                Offer::jipin_jia,
                                "未拥有 · 上限25级 | ",
                                false,
                                "未拥有 · 上限25级 · 价格5000G"},
                      OfferCase{"gold_one_short_of_a_jipin_price",
                                {},
                                4999,
                                "1",
                                Offer::jipin_jia,
                                "未拥有 · 上限25级 | ",
                                true,
                                "未拥有 · 上限25级 · 价格5000G · 金币不足,还差1G"},
                      OfferCase{"first_jipin_locked_before_the_boss",
                                {},
                                90000,
                                "0",
                                Offer::jipin_jian,
                                "未拥有 · 上限25级 | 击败魔*曹操后解锁",
                                false,
                                "锁定:击败魔*曹操后解锁"},
                      OfferCase{"last_basic_offer_open_before_the_boss",
                                {},
                                90000,
                                "0",
                                Offer::kaijia,
                                "未拥有 · 上限25级 | ",
                                false,
                                "未拥有 · 上限25级 · 价格100G"},
                      OfferCase{"jipin_open_at_the_last_stage",
                                {},
                                90000,
                                "2",
                                Offer::jipin_kui,
                                "未拥有 · 上限25级 | ",
                                false,
                                "未拥有 · 上限25级 · 价格5000G"},
                      OfferCase{"five_pieces_leave_room",
                                {{0, 3}, {1, 3}, {2, 3}, {3, 1}, {5, 1}},
                                9000,
                                "1",
                                Offer::jipin_jian,
                                "未拥有 · 上限25级 | ",
                                false,
                                "未拥有 · 上限25级 · 价格5000G"}),
    [](const auto& info) { return std::string(info.param.what); });

// One forge state, with the status its recipe shows and the message a press brings. The recipe
// number counts from 0, and dragon and fusion are the held amounts of items 8 and 9.
struct RecipeCase {
    const char* what;
    std::vector<PieceSpec> bag;
    int gold, dragon, fusion;
    int recipe;
    const char* status;
    const char* refusal;  // the game's own message when pressed; empty: it is made
};
void PrintTo(const RecipeCase& c, std::ostream* os) {
    *os << c.what;
}

class RecipeMarks : public Reach, public ::testing::WithParamInterface<RecipeCase> {};

// The full set of parts for recipe 0, each at its top level: with 1000 gold it reads as ready. The
// cases below take away or lower one thing at a time from this set.
const std::vector<PieceSpec> kTunhongParts{{0, 25}, {1, 25}, {2, 25}, {3, 10}};

// Compares two answers to the same state: the status in the list names all that is missing, while
// the message after a press names one reason only. With 300 gold and a single level 3 piece, the
// status lists the gold and four pieces, but the refusal speaks of gold alone.
TEST_P(RecipeMarks, ListEveryMissingPart) {
    const RecipeCase& c = GetParam();
    set_bag(c.bag);
    set_count(0, c.gold);
    set_count(8, c.dragon);
    set_count(9, c.fusion);
    ASSERT_EQ(click(path(but::open_forge)), "ok");
    ticks(1);
    EXPECT_EQ(recipe_status(c.recipe), c.status);
    // Placed right before the press because the refusal below is compared with the whole message
    // list; a message left from opening the forge would break that comparison.
    quiet();
    ASSERT_EQ(click("but[22]/button[" + std::to_string(c.recipe + 1) + "]"), "ok");
    if (*c.refusal) {
        // The game's own message names the first test that failed, as it always did.
        EXPECT_EQ(messages(), std::vector<std::string>{c.refusal});
    } else {
        // Only the first message is checked, so a success may say more after it. If there is none,
        // at(0) throws and the test fails.
        EXPECT_EQ(messages().at(0), "合成成功!");
    }
}

// The differences can be checked by hand: 900 gold against 1000 is 100 short, 4 dragon stones
// against 5 is 1 short, 2 fusion stones against 5 is 3 short. Where several things are missing,
// the expected refusal shows which test comes first: gold before pieces in everything_at_once,
// stones before the piece's level in fusion_short_of_stones. In one_of_a_kind all parts and gold
// are there, and the piece already held is what refuses.
INSTANTIATE_TEST_SUITE_P(Forge, RecipeMarks,
                         ::testing::Values(RecipeCase{"ready", kTunhongParts, 1000, 0, 0, 0,
                                                      "可以合成", ""},
                                           RecipeCase{"short_gold", kTunhongParts, 900, 0, 0, 0,
                                                      "缺:金币差100", "合成失败,金币不足!"},
                                           RecipeCase{"piece_not_held",
                                                      {{0, 25}, {1, 25}, {2, 25}},
                                                      1000,
                                                      0,
                                                      0,
                                                      0,
                                                      "缺:泣血",
                                                      "合成失败,泣血不符合要求!"},
                                           RecipeCase{"piece_below_its_top",
                                                      {{0, 24}, {1, 25}, {2, 25}, {3, 10}},
                                                      1000,
                                                      0,
                                                      0,
                                                      0,
                                                      "缺:铁剑Lv24/25",
                                                      "合成失败,铁剑不符合要求!"},
                                           RecipeCase{"stones_short",
                                                      {{3, 10}, {5, 10}, {7, 10}},
                                                      0,
                                                      4,
                                                      0,
                                                      4,
                                                      "缺:龙魂晶石差1",
                                                      "合成失败,龙魂晶石不足!"},
                                           RecipeCase{"one_of_a_kind",
                                                      {{4, 1}, {0, 25}, {1, 25}, {2, 25}, {3, 10}},
                                                      1000,
                                                      0,
                                                      0,
                                                      0,
                                                      "缺:已有吞虹剑",
                                                      "合成失败,吞虹剑只能存在一件!"},
                                           RecipeCase{"everything_at_once",
                                                      {{1, 3}},
                                                      300,
                                                      0,
                                                      0,
                                                      0,
                                                      "缺:金币差700、铁剑、头盔Lv3/25、铠甲、泣血",
                                                      "合成失败,金币不足!"},
                                           RecipeCase{"fusion_without_stage",
                                                      {{14, 10}},
                                                      0,
                                                      0,
                                                      5,
                                                      7,
                                                      "缺:绝世好剑",
                                                      "融合失败,没找到神器绝世好剑!"},
                                           RecipeCase{"fusion_short_of_stones",
                                                      {{15, 1}, {14, 4}},
                                                      0,
                                                      0,
                                                      2,
                                                      7,
                                                      "缺:融合石差3、方天戟Lv4/10",
                                                      "合成失败,融合石不足!"},
                                           RecipeCase{"upgrade_at_its_top",
                                                      {{9, 3}, {10, 1}},
                                                      0,
                                                      0,
                                                      0,
                                                      5,
                                                      "缺:遇强则强已满级",
                                                      "合成失败,神器遇强则强已经最高级啦!"}),
                         [](const auto& info) { return std::string(info.param.what); });

// Each kind of change shows its new figure on the character panel and the gold label the
// moment the press ends, without a tick.
TEST_F(Reach, PanelsShowTheNewFigureAtOnce) {
    // The steps below build on one another, so each expected figure starts from the one before.
    // Ticks are run only after the state is set by hand, here and before the forge; none follows a
    // press, as a tick there could hide a panel that was not refreshed.
    set_bag({{1, 1}});
    set_count(0, 5000);
    set_count(2, 3);
    ticks(1);
    const std::string attack = panel(3);
    ASSERT_EQ(attack, "攻击:4.0");

    // Fruit: three attack fruit are six attack, and the use says how many it took.
    wupin::wupin_dis();
    // Slot 1 of the item list is the attack fruit in this setup. The slot depends on which items
    // are held, so a change to the counts above can move it.
    ASSERT_EQ(click("box[1]/button[1]"), "ok");
    EXPECT_EQ(text(path(but::use_item) + "/text[0]"), "使用×3");
    ASSERT_EQ(click(path(but::use_item)), "ok");
    // The base of 4 plus three fruit at 2 each.
    EXPECT_EQ(panel(3), "攻击:10.0");
    auto said = messages();
    EXPECT_NE(std::find(said.begin(), said.end(), "恭喜!攻击:+6"), said.end());
    EXPECT_NE(std::find(said.begin(), said.end(), "使用了3个攻击果实"), said.end());

    // A purchase: a 铁剑 at level 1 is twelve attack more.
    ASSERT_EQ(click(path(but::open_shop)), "ok");
    ASSERT_EQ(click("box[3]/button[0]"), "ok");
    ASSERT_EQ(click(path(but::buy)), "ok");
    // 10 from before plus 12 for the new piece; the gold goes from 5000 to 4900 for its price of
    // 100. The offer line is read without opening the shop again, so the list itself must have
    // been redrawn by the purchase.
    EXPECT_EQ(panel(3), "攻击:22.0");
    EXPECT_EQ(text("text[6]"), "金币:4900");
    EXPECT_EQ(offer_line(0), "Lv 1/25 | ");

    // The forge: a recipe made shows at once on the panel (吞虹剑 is 300 attack).
    set_bag({{0, 25}, {1, 25}, {2, 25}, {3, 10}});
    ticks(1);
    ASSERT_EQ(click(path(but::open_forge)), "ok");
    ASSERT_EQ(click("but[22]/button[1]"), "ok");
    // The four parts are used up and their own attack goes with them, leaving 10 + 300. Gold falls
    // by the recipe's 1000, from 4900 to 3900.
    EXPECT_EQ(panel(3), "攻击:310.0");
    EXPECT_EQ(text("text[6]"), "金币:3900");
    // The same recipe is now blocked by its own result, and its parts are missing again. Gold is
    // not listed, since 3900 still covers the 1000.
    EXPECT_EQ(recipe_status(0), "缺:已有吞虹剑、铁剑、头盔、铠甲、泣血");

    // A sale: the piece and its attack leave at once.
    ASSERT_EQ(click("image[3]/button[0]"), "ok");
    ASSERT_EQ(click(path(but::sell)), "ok");
    EXPECT_EQ(panel(3), "攻击:10.0");
    EXPECT_EQ(text("text[6]"), "金币:3980");
}

// The use key says how many one press takes: the whole stack, counted up to 9999.
TEST_F(Reach, TheUseKeySaysHowManyItTakes) {
    // One item shows the bare word without a count, and two is the first amount that shows one.
    // 9999 and 10000 stand on either side of the point where the caption gives up the number and
    // says all.
    const struct {
        const char* id;
        int held;
        const char* caption;
    } cases[] = {
        {"one", 1, "使用"},
        {"two", 2, "使用×2"},
        {"9999", 9999, "使用×9999"},
        {"10000", 10000, "使用全部"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        set_count(2, c.held);  // attack fruit
        // The count was set by hand, so the item list is laid out again before its slot is looked
        // up and pressed.
        wupin::wupin_dis();
        ticks(1);
        const auto& list = wupin::wp_list;
        // The buttons follow the order of wp_list, so the distance from its start is the button to
        // press. The check against end() must come first, or a missing item would give an index
        // past the last entry.
        auto at = std::find(list.begin(), list.end(), 2);
        ASSERT_NE(at, list.end());
        ASSERT_EQ(click("box[1]/button[" + std::to_string(at - list.begin()) + "]"), "ok");
        EXPECT_EQ(text(path(but::use_item) + "/text[0]"), c.caption);
    }
}

// 回购 gives the piece just sold back at its sale price, once; the next sale replaces it.
TEST_F(Reach, BuyBackTheLastSale) {
    // Starting with no gold makes the amount after the sale equal to the sale price, so the 2000
    // below needs no subtraction.
    set_bag({{0, 25}, {1, 4}});
    set_count(0, 0);
    ticks(1);
    // The key is found by name among the nodes beside the bag. The pointer does not own the node:
    // it stays good only as long as the parent keeps that child, and it is used through the whole
    // test.
    Node* back = nullptr;
    for (auto& c : globe::g_arry_image.at(+image::bag)->parent()->children())
        if (c->name == "buy_back") back = c.get();
    // Stops the test here if the key was not found, since the lines below go through the pointer.
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->active_self()) << "nothing sold yet";
    ASSERT_EQ(click("image[3]/button[0]"), "ok");
    ASSERT_EQ(click(path(but::sell)), "ok");
    EXPECT_EQ(count(0), 2000);
    ASSERT_TRUE(back->active_self());
    EXPECT_EQ(back->labels().at(0)->text(), "回购铁剑 Lv25 2000G");
    // Pressed through the host, as the key was found as a node and has no path here for click().
    EXPECT_EQ(platform::host().press(back), true);
    // The piece comes back at the end of the bag, not in its old slot, with its level of 25
    // intact. The piece that was second is now first, which is why the next sale of slot 0 sells
    // that one.
    EXPECT_EQ(bag(), (std::vector<std::pair<std::string, std::string>>{{"1", "4"}, {"0", "25"}}));
    EXPECT_EQ(count(0), 0);
    EXPECT_FALSE(back->active_self()) << "one buy-back a sale";
    EXPECT_EQ(file_record().zhuangbei_sz.size(), 2u) << "saved";

    // Short of gold after a later sale: refused, and the offer stays.
    ASSERT_EQ(click("image[3]/button[0]"), "ok");
    ASSERT_EQ(click(path(but::sell)), "ok");
    // Replaces the gold the second sale just paid. Left alone, that sum would be enough to buy the
    // piece back, and the refusal could not be tested.
    set_count(0, 100);
    quiet();
    EXPECT_FALSE(layout::buy_back());
    EXPECT_EQ(messages(), std::vector<std::string>{"金币不足!"});
    EXPECT_TRUE(back->active_self());
}

}  // namespace

namespace {

// A boss victory shows its mark over the fight and says what it paid, as an ordinary
// victory shows its gold and experience.
TEST_F(Reach, BossVictoryShowsItsMarkAndPay) {
    // Three pieces to begin with, so a drop can be told afterwards by the record holding four.
    set_bag({{0, 25}, {1, 25}, {2, 25}});
    juse().level = "60";
    juse().ditu_in = "30";
    zhuye::cz_battle_boss();
    Node* mark = nullptr;
    for (auto& c : globe::g_arry_but.at(+but::hero)->parent()->children())
        if (c->name == "boss_victory_mark") mark = c.get();
    // The mark exists before the fight is won and is only transparent, so the test follows its
    // alpha instead of waiting for a node to appear.
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->alpha(), 0);
    int t = 0;
    // Runs the fight until the boss has no hp left. The limit of 5000 ticks keeps a fight that
    // never ends from hanging the test; the check of the mark after the loop would then fail.
    while (to_f(card_fighter(globe::g_arry_but.at(+but::boss))->p_shuxing.hp) > 0 && t < 5000) {
        ticks(1);
        ++t;
    }
    // One more tick after the hp runs out, for the victory to be handled and the mark shown.
    ticks(1);
    EXPECT_EQ(mark->alpha(), 1);
    const std::string paid = mark->labels().at(1)->text();
    // The drop is left to chance, so the test reads from the record what happened and expects the
    // matching text. Either outcome passes as long as the mark and the record agree.
    bool dropped = rec().zhuangbei_sz.size() == 4;
    EXPECT_EQ(paid, dropped ? "掉落:泣血 · 首领不给金币和经验"
                            : "这次没有掉落(10%几率) · 首领不给金币和经验");
    globe::battle_bool = false;  // no next fight to bring a new mark
    ticks(200);
    EXPECT_EQ(mark->alpha(), 0) << "gone after a while";
}

}  // namespace
