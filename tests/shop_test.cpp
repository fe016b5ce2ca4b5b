// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The shop: the offers, the pooled offer list, the detail panel and buying.
#include <algorithm>

#include "gear/shangdian.h"
#include "gear_fixture.h"
#include "state/slots.h"

using namespace fz;
using namespace fz::test;

namespace {
using P = std::vector<std::pair<std::string, std::string>>;
using Shown = std::vector<std::pair<std::string, float>>;

// Holds the one way into a purchase that the detail and buying tests share: the shop is opened
// first and an offer picked second, because the list's buttons do not exist until the first
// opening.
class Shop : public GearTest {
  protected:
    // Leaves the offer's detail panel open, ready for but[16] to buy from. A failed ASSERT here
    // returns from this helper only, so the calling test still runs on and may report further
    // failures.
    void open_offer(Offer offer) {
        ASSERT_EQ(click("but[14]"), "ok");
        ASSERT_EQ(click("box[3]/button[" + std::to_string(+offer) + "]"), "ok");
    }
};
}  // namespace

// Pins the whole offer table by value. An intended change to a price, bonus, piece or stage has to
// be made here as well.
TEST_F(Shop, SixOffersEachSellingItsPieceFromItsStage) {
    const char* atk = "用来增加攻击力的武器,重复购买可以升级.";
    const char* def = "用来增加防御力的武器,重复购买可以升级.";
    const char* hp = "用来增加血量的武器,重复购买可以升级.";
    struct Expected {
        Offer id;
        shangdian_gouzao row;
    };
    // The last number of a row is the stage the buyer must have reached: 0 for the three plain
    // pieces, 1 for the three dearer ones.
    const Expected offers[] = {
        {Offer::tiejian, {"铁剑", atk, "100", "攻击力:+12", Zid::tiejian, 0}},
        {Offer::toukui, {"头盔", def, "100", "防御力:+3", Zid::toukui, 0}},
        {Offer::kaijia, {"铠甲", hp, "100", "血量:+60", Zid::kaijia, 0}},
        {Offer::jipin_jian, {"极品剑", atk, "5000", "攻击力:+20", Zid::jipin_jian, 1}},
        {Offer::jipin_kui, {"极品盔", def, "5000", "防御力:+5", Zid::jipin_kui, 1}},
        {Offer::jipin_jia, {"极品甲", hp, "5000", "血量:+100", Zid::jipin_jia, 1}},
    };
    // Stops the test before any lookup by index, and makes an offer added without a row here fail
    // instead of going unchecked.
    ASSERT_EQ(shangdian::shangdian_gouzao_sz.size(), std::size(offers));
    for (const Expected& e : offers) {
        SCOPED_TRACE(+e.id);
        // An offer's enum value is its index in the list, so reordering either one alone breaks
        // this lookup.
        const auto& o = shangdian::shangdian_gouzao_sz.at(static_cast<size_t>(+e.id));
        EXPECT_EQ(o.name, e.row.name);
        EXPECT_EQ(o.miaoshu, e.row.miaoshu);
        EXPECT_EQ(o.jiage, e.row.jiage);
        EXPECT_EQ(o.add_str, e.row.add_str);
        EXPECT_EQ(o.piece, e.row.piece);
        EXPECT_EQ(o.jieduan, e.row.jieduan);
    }
}

TEST_F(Shop, EveryOfferSellsARealLevelUpPieceUnderItsOwnName) {
    const auto& levelled = zhuangbei::shengji_name;
    for (const shangdian_gouzao& o : shangdian::shangdian_gouzao_sz) {
        SCOPED_TRACE(o.name);
        // An ASSERT, since the piece number indexes the equipment table on the next line.
        ASSERT_TRUE(+o.piece >= 0 && +o.piece < +Zid::count);
        EXPECT_EQ(o.name, zhuangbei::zhuangbei_gouzao_sz.at(static_cast<size_t>(+o.piece)).name);
        // Buying again levels the piece: a unique piece could be bought once and never again.
        EXPECT_NE(std::find(levelled.begin(), levelled.end(), itext(+o.piece)), levelled.end());
        // The price is kept as text. It is checked to be a whole number first, so the conversion
        // runs only on text that passed.
        EXPECT_TRUE(is_int(o.jiage) && to_i(o.jiage) > 0);
        // 0 is open from the start; the stages the game reaches are 1 and 2.
        EXPECT_TRUE(o.jieduan >= 0 && o.jieduan <= 2);
    }
}

TEST_F(Shop, OpeningShowsSixOfferButtonsAndReusesThem) {
    EXPECT_TRUE(shangdian::shangdian_button_sz.empty()) << "made on the first opening";
    ASSERT_EQ(click("but[14]"), "ok");
    EXPECT_EQ(cmd("alpha but[12]"), "1");
    // Must hold before the loop, which addresses the buttons by number.
    ASSERT_EQ(shangdian::shangdian_button_sz.size(), 6u);
    const std::pair<Offer, const char*> prices[] = {
        {Offer::tiejian, "100G"},     {Offer::toukui, "100G"},     {Offer::kaijia, "100G"},
        {Offer::jipin_jian, "5000G"}, {Offer::jipin_kui, "5000G"}, {Offer::jipin_jia, "5000G"}};
    for (const auto& [id, price] : prices) {
        // Button k of the list is offer k.
        std::string b = "box[3]/button[" + std::to_string(+id) + "]";
        const auto& offer = shangdian::shangdian_gouzao_sz.at(static_cast<size_t>(+id));
        EXPECT_EQ(cmd("active " + b), "true");
        EXPECT_EQ(text(b + "/text[0]"), offer.name);
        EXPECT_EQ(text(b + "/text[1]"), offer.add_str);
        EXPECT_EQ(text(b + "/text[2]"), price);
    }
    // A click on but[12] itself closes the shop. The second opening must find the same six
    // buttons; one that added its own again would leave twelve.
    ASSERT_EQ(click("but[12]"), "ok");
    EXPECT_EQ(cmd("alpha but[12]"), "0");
    ASSERT_EQ(click("but[14]"), "ok");
    EXPECT_EQ(globe::g_funqin_sz[+box::shop_list]->buttons().size(), 6u) << "the pool is reused";
}

TEST_F(Shop, OfferButtonOpensItsDetailWithoutAClick) {
    ASSERT_EQ(click("but[14]"), "ok");
    // Read after the shop is open, so that a sound made by but[14] is not counted against the
    // offer button.
    int clicks = audio().clicks;
    ASSERT_EQ(click("box[3]/button[" + std::to_string(+Offer::jipin_kui) + "]"), "ok");
    EXPECT_EQ(audio().clicks, clicks) << "offer buttons play no sound";
    // This is the offer's number in the list, not the number of the piece it sells.
    EXPECT_EQ(shangdian::gm_int, +Offer::jipin_kui);
    EXPECT_EQ(cmd("alpha but[15]"), "1");
    EXPECT_EQ(text("but[15]/text[0]"), "极品盔");
    EXPECT_EQ(text("but[15]/text[1]"), "用来增加防御力的武器,重复购买可以升级.");
    ASSERT_EQ(click("but[15]"), "ok");
    EXPECT_EQ(cmd("alpha but[15]"), "0");
}

// One purchase: the bag, gold and stage before it, the offer clicked, and what must be shown, held
// and written afterwards.
struct BuyCase {
    const char* what;
    std::vector<PieceSpec> bag;
    int gold;
    std::string stage;
    Offer offer;
    // Each message in the order it appears, paired with the number messages_at() reports for it.
    Shown messages;
    P bag_after;
    int gold_after;
    // Whether the click writes the save file, which is not the same as whether the purchase
    // succeeded: a refusal by the bag still saves, one for stage or gold does not.
    bool saved;
};

// Test lists and failures name the case, not its bytes.
void PrintTo(const BuyCase& c, std::ostream* os) {
    *os << c.what;
}
class Buy : public Shop, public ::testing::WithParamInterface<BuyCase> {};

// Sets the record up before the shop is opened, then buys with one click and checks the messages,
// the bag, the gold, the gold label and the file.
TEST_P(Buy, MessagesSpendingAndSaving) {
    const BuyCase& c = GetParam();
    set_bag(c.bag);
    set_count(+Wid::gold, c.gold);
    rec().jieduan = c.stage;
    open_offer(c.offer);
    // The snapshot and forget_file() come after the opening and just before the click, so only
    // what buying itself changes or writes is measured.
    dang before = rec();
    forget_file();
    ASSERT_EQ(click("but[16]"), "ok");
    EXPECT_EQ(messages_at(), c.messages);
    EXPECT_EQ(bag(), c.bag_after);
    EXPECT_EQ(count(+Wid::gold), c.gold_after);
    EXPECT_EQ(text("text[6]"), "金币:" + itext(c.gold_after));
    EXPECT_EQ(file_written(), c.saved);
    if (c.saved) {
        // A written file must match the record in memory exactly, so a change made after the save
        // would show up here.
        EXPECT_EQ(file_record(), rec());
    } else {
        EXPECT_EQ(rec(), before) << "a refusal before the bag changes nothing";
    }
}

// Six different pieces fill the bag. Piece 1 is among them, so buying it again needs no free
// place, while piece 12 would need one.
const std::vector<PieceSpec> kSix{{0, 3}, {1, 3}, {2, 3}, {3, 1}, {5, 1}, {7, 1}};
// The same bag in the text form bag() returns, for the case that must leave it untouched.
const P kSixAfter{{"0", "3"}, {"1", "3"}, {"2", "3"}, {"3", "1"}, {"5", "1"}, {"7", "1"}};

// The cases follow the order of the checks: stage, then gold, then the bag. With stage 0 and no
// gold, the stage message alone appears. A later stage passes too: at stage 2 the last offer costs
// 5000 of 5200 and leaves 200. Levelling in a full bag takes piece 1 from 3 to 4 and 150 gold to
// 50, with the bag's message before the shop's. Each name becomes part of a test name, so it must
// be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Offers, Buy,
    ::testing::Values(BuyCase{"too_little_gold",
                              {{1, 1}},
                              99,
                              "0",
                              Offer::tiejian,
                              {{"金币不足!", 0}},
                              P{{"1", "1"}},
                              99,
                              false},
                      BuyCase{"gate_before_gold",
                              {{1, 1}},
                              10000,
                              "0",
                              Offer::jipin_jian,
                              {{"需要通关魔*曹操才能购买!", 0}},
                              P{{"1", "1"}},
                              10000,
                              false},
                      BuyCase{"gate_even_when_poor",
                              {},
                              0,
                              "0",
                              Offer::jipin_jia,
                              {{"需要通关魔*曹操才能购买!", 0}},
                              P{},
                              0,
                              false},
                      BuyCase{"gate_passed_gold_short",
                              {},
                              4999,
                              "1",
                              Offer::jipin_jian,
                              {{"金币不足!", 0}},
                              P{},
                              4999,
                              false},
                      BuyCase{"new_sword",
                              {{1, 1}},
                              100,
                              "0",
                              Offer::tiejian,
                              {{"购买成功!", 0}},
                              P{{"1", "1"}, {"0", "1"}},
                              0,
                              true},
                      BuyCase{"jipin_after_the_boss",
                              {},
                              5000,
                              "1",
                              Offer::jipin_jian,
                              {{"购买成功!", 0}},
                              P{{"11", "1"}},
                              0,
                              true},
                      BuyCase{"last_offer_sells_piece_13",
                              {},
                              5200,
                              "2",
                              Offer::jipin_jia,
                              {{"购买成功!", 0}},
                              P{{"13", "1"}},
                              200,
                              true},
                      BuyCase{"at_the_cap",
                              {{0, 25}},
                              500,
                              "0",
                              Offer::tiejian,
                              // The bag's own reason alone: the bag is not full.
                              {{"已达上限", 80}},
                              P{{"0", "25"}},
                              500,
                              true},
                      BuyCase{
                          "level_up_in_a_full_bag",
                          kSix,
                          150,
                          "0",
                          Offer::toukui,
                          {{"头盔等级:+1", 80}, {"购买成功!", 0}},
                          P{{"0", "3"}, {"1", "4"}, {"2", "3"}, {"3", "1"}, {"5", "1"}, {"7", "1"}},
                          50,
                          true},
                      BuyCase{"new_piece_in_a_full_bag",
                              kSix,
                              6000,
                              "1",
                              Offer::jipin_kui,
                              {{"装备满了!", 80}, {"背包已满!", 0}},
                              kSixAfter,
                              6000,
                              true}),
    [](const auto& info) { return std::string(info.param.what); });

// The detail panel is opened once and bought from twice, so the chosen offer must outlast a
// purchase. Two armours at 100 take 300 gold to 100, and the second raises the piece to level 2
// instead of adding another.
TEST_F(Shop, BuyingActsOnTheOfferLastOpened) {
    set_bag({});
    set_count(+Wid::gold, 300);
    open_offer(Offer::kaijia);
    ASSERT_EQ(click("but[16]"), "ok");
    ASSERT_EQ(click("but[16]"), "ok");
    EXPECT_EQ(bag(), (P{{"2", "2"}}));
    EXPECT_EQ(count(+Wid::gold), 100);
    // The first purchase adds a new piece and gives only the shop's message; the second gives the
    // level message first.
    EXPECT_EQ(messages(), (std::vector<std::string>{"购买成功!", "铠甲等级:+1", "购买成功!"}));
}
