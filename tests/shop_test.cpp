// The shop: the offers, the pooled offer list, the detail panel and buying.
#include "gear/shangdian.h"
#include "gear_fixture.h"
#include "state/slots.h"

using namespace fz;
using namespace fz::test;

namespace {
using P = std::vector<std::pair<std::string, std::string>>;
using Shown = std::vector<std::pair<std::string, float>>;

// Follows a purchase from the table of offers to the saved record. Opening the shop fills a list
// of pooled buttons, pressing one keeps its index and shows the detail panel, and the buy button
// then acts on that offer. open_offer() does the first two steps, so a test sets bag, gold and
// stage and then presses buy. The outcome is read from the messages, the bag, the gold and the
// file.
class Shop : public GearTest {
  protected:
    void open_offer(int offer) {
        // The shop has to be opened first, because the offer buttons do not exist before its first
        // opening.
        ASSERT_EQ(click("but[14]"), "ok");
        ASSERT_EQ(click("box[3]/button[" + std::to_string(offer) + "]"), "ok");
    }
};
}  // namespace

TEST_F(Shop, SixOffersInOrder) {
    const char* atk = "用来增加攻击力的武器,重复购买可以升级.";
    const char* def = "用来增加防御力的武器,重复购买可以升级.";
    const char* hp = "用来增加血量的武器,重复购买可以升级.";
    const std::vector<shangdian_gouzao> offers{
        {"铁剑", atk, "100", "攻击力:+12"},   {"头盔", def, "100", "防御力:+3"},
        {"铠甲", hp, "100", "血量:+60"},      {"极品剑", atk, "5000", "攻击力:+20"},
        {"极品盔", def, "5000", "防御力:+5"}, {"极品甲", hp, "5000", "血量:+100"},
    };
    // Asserted, not just expected, because the loop indexes the game's table by the size of the
    // expected one.
    ASSERT_EQ(shangdian::shangdian_gouzao_sz.size(), offers.size());
    for (size_t i = 0; i < offers.size(); ++i) {
        const auto& o = shangdian::shangdian_gouzao_sz[i];
        EXPECT_EQ(o.name, offers[i].name) << i;
        EXPECT_EQ(o.miaoshu, offers[i].miaoshu) << i;
        EXPECT_EQ(o.jiage, offers[i].jiage) << i;
        EXPECT_EQ(o.add_str, offers[i].add_str) << i;
    }
}

TEST_F(Shop, OpeningShowsSixOfferButtonsAndReusesThem) {
    EXPECT_TRUE(shangdian::shangdian_button_sz.empty()) << "made on the first opening";
    ASSERT_EQ(click("but[14]"), "ok");
    EXPECT_EQ(cmd("alpha but[12]"), "1");
    ASSERT_EQ(shangdian::shangdian_button_sz.size(), 6u);
    // The button shows the table's price with a G added, so "100" reads "100G".
    const char* prices[] = {"100G", "100G", "100G", "5000G", "5000G", "5000G"};
    for (int k = 0; k < 6; ++k) {
        std::string b = "box[3]/button[" + std::to_string(k) + "]";
        EXPECT_EQ(cmd("active " + b), "true");
        EXPECT_EQ(text(b + "/text[0]"),
                  shangdian::shangdian_gouzao_sz[static_cast<size_t>(k)].name);
        EXPECT_EQ(text(b + "/text[1]"),
                  shangdian::shangdian_gouzao_sz[static_cast<size_t>(k)].add_str);
        EXPECT_EQ(text(b + "/text[2]"), prices[k]);
    }
    ASSERT_EQ(click("but[12]"), "ok");
    EXPECT_EQ(cmd("alpha but[12]"), "0");
    ASSERT_EQ(click("but[14]"), "ok");
    // Counts the buttons under the list itself, where a second set made on reopening would give
    // 12.
    EXPECT_EQ(globe::g_funqin_sz[+box::shop_list]->buttons().size(), 6u) << "the pool is reused";
}

TEST_F(Shop, OfferButtonOpensItsDetailWithoutAClick) {
    ASSERT_EQ(click("but[14]"), "ok");
    // Taken after the shop button's press, so that press cannot count against the offer's.
    int clicks = audio().clicks;
    ASSERT_EQ(click("box[3]/button[4]"), "ok");
    EXPECT_EQ(audio().clicks, clicks) << "offer buttons play no sound";
    // The kept index counts from zero, so 4 is the fifth offer, 极品盔.
    EXPECT_EQ(shangdian::gm_int, 4);
    EXPECT_EQ(cmd("alpha but[15]"), "1");
    EXPECT_EQ(text("but[15]/text[0]"), "极品盔");
    EXPECT_EQ(text("but[15]/text[1]"), "用来增加防御力的武器,重复购买可以升级.");
    ASSERT_EQ(click("but[15]"), "ok");
    EXPECT_EQ(cmd("alpha but[15]"), "0");
}

struct BuyCase {
    // Also becomes the last part of the test's name, so it must be unique and made of letters,
    // digits and underscores.
    const char* what;
    std::vector<PieceSpec> bag;
    int gold;
    std::string stage;
    int offer;
    Shown messages;
    // Piece and level as strings, the form bag() returns, while the bag before is given in
    // numbers: {1, 1} is expected back as {"1", "1"}.
    P bag_after;
    int gold_after;
    // Tells whether the file is written, not whether the purchase went through: a refusal by the
    // bag itself still saves.
    bool saved;
};

// Test lists and failures name the case, not its bytes.
void PrintTo(const BuyCase& c, std::ostream* os) {
    *os << c.what;
}
class Buy : public Shop, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(Buy, MessagesSpendingAndSaving) {
    const BuyCase& c = GetParam();
    set_bag(c.bag);
    // Gold is kept as the count of item 0, which is why the same count is read again after the
    // press.
    set_count(0, c.gold);
    rec().jieduan = c.stage;
    open_offer(c.offer);
    // The copy is taken and the file forgotten only after the offer is open, so whatever differs
    // afterwards comes from the buy press alone.
    dang before = rec();
    forget_file();
    ASSERT_EQ(click("but[16]"), "ok");
    EXPECT_EQ(messages_at(), c.messages);
    EXPECT_EQ(bag(), c.bag_after);
    EXPECT_EQ(count(0), c.gold_after);
    EXPECT_EQ(text("text[6]"), "金币:" + itext(c.gold_after));
    EXPECT_EQ(file_written(), c.saved);
    if (c.saved) {
        // The saved record must equal the one in memory, so a save made before the last change
        // would fail.
        EXPECT_EQ(file_record(), rec());
    } else {
        EXPECT_EQ(rec(), before) << "a refusal before the bag changes nothing";
    }
}

// Six pieces fill the bag. Piece 1 is among them, so offer 1 can still raise its level, while
// offer 4 needs a place of its own and is refused.
const std::vector<PieceSpec> kSix{{0, 3}, {1, 3}, {2, 3}, {3, 1}, {5, 1}, {7, 1}};
const P kSixAfter{{"0", "3"}, {"1", "3"}, {"2", "3"}, {"3", "1"}, {"5", "1"}, {"7", "1"}};

// The cases follow the order of the checks: stage, then gold, then bag. With stage "0" and no
// gold, offer 5 names the stage and not the gold. Gold is taken only once the bag has accepted the
// piece: at level 25 all 500 stay, while a level gained in a full bag takes 100 of 150 and leaves
// 50. Offers 0 and 1 give the pieces of the same number, but offer 3 gives piece 11 and offer 5
// piece 13.
INSTANTIATE_TEST_SUITE_P(
    Offers, Buy,
    ::testing::Values(
        BuyCase{
            "too_little_gold", {{1, 1}}, 99, "0", 0, {{"金币不足!", 0}}, P{{"1", "1"}}, 99, false},
        BuyCase{"gate_before_gold",
                {{1, 1}},
                10000,
                "0",
                3,
                {{"需要通关魔*曹操才能购买!", 0}},
                P{{"1", "1"}},
                10000,
                false},
        BuyCase{
            "gate_even_when_poor", {}, 0, "0", 5, {{"需要通关魔*曹操才能购买!", 0}}, P{}, 0, false},
        BuyCase{"gate_passed_gold_short", {}, 4999, "1", 3, {{"金币不足!", 0}}, P{}, 4999, false},
        BuyCase{"new_sword",
                {{1, 1}},
                100,
                "0",
                0,
                {{"购买成功!", 0}},
                P{{"1", "1"}, {"0", "1"}},
                0,
                true},
        BuyCase{
            "jipin_after_the_boss", {}, 5000, "1", 3, {{"购买成功!", 0}}, P{{"11", "1"}}, 0, true},
        BuyCase{"last_offer_sells_piece_13",
                {},
                5200,
                "2",
                5,
                {{"购买成功!", 0}},
                P{{"13", "1"}},
                200,
                true},
        BuyCase{"at_the_cap",
                {{0, 25}},
                500,
                "0",
                0,
                // The bag's own reason alone: the bag is not full.
                {{"已达上限", 80}},
                P{{"0", "25"}},
                500,
                true},
        BuyCase{"level_up_in_a_full_bag",
                kSix,
                150,
                "0",
                1,
                {{"头盔等级:+1", 80}, {"购买成功!", 0}},
                P{{"0", "3"}, {"1", "4"}, {"2", "3"}, {"3", "1"}, {"5", "1"}, {"7", "1"}},
                50,
                true},
        BuyCase{"new_piece_in_a_full_bag",
                kSix,
                6000,
                "1",
                4,
                {{"装备满了!", 80}, {"背包已满!", 0}},
                kSixAfter,
                6000,
                true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Shop, BuyingActsOnTheOfferLastOpened) {
    set_bag({});
    set_count(0, 300);
    // Opened once for both purchases, so the second press must still find the same offer.
    open_offer(2);
    ASSERT_EQ(click("but[16]"), "ok");
    ASSERT_EQ(click("but[16]"), "ok");
    // The first purchase adds piece 2 at level 1 and the second raises it to level 2, taking 300
    // gold down to 100.
    EXPECT_EQ(bag(), (P{{"2", "2"}}));
    EXPECT_EQ(count(0), 100);
    // The bag reports the new level before the shop reports the purchase, and a piece bought for
    // the first time has no level message.
    EXPECT_EQ(messages(), (std::vector<std::string>{"购买成功!", "铠甲等级:+1", "购买成功!"}));
}
