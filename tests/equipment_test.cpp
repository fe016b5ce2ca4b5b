// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Equipment: the catalogue, acquiring pieces, the bag panel, the detail panel and selling.
#include "gear_fixture.h"
#include "state/slots.h"

using namespace fz;
using namespace fz::test;

namespace {
// Reads the bag panel back as the player would see it, with names and levels through the console's
// text paths and tints from the slot's own image nodes.
class Equipment : public GearTest {
  protected:
    // Bounds-checked by at(), so a slot number past the panel's buttons throws and fails the test
    // instead of reading a stray node.
    Node* slot(int k) {
        return globe::g_arry_image[+image::bag]->buttons().at(static_cast<size_t>(k));
    }
    ui::Color background(int k) { return slot(k)->images().at(0)->image()->color; }
    ui::Color frame(int k) { return slot(k)->images().at(1)->image()->color; }
    // `level` is the whole shown string, such as "Lv 3", while `pz` picks from both colour tables
    // at once. An empty slot is expected as two empty strings with quality 0, so it shares its
    // tint with an ordinary piece.
    void expect_slot(int k, const std::string& name, const std::string& level, int pz) {
        std::string p = "image[3]/button[" + std::to_string(k) + "]";
        EXPECT_EQ(text(p + "/text[0]"), name) << "slot " << k;
        EXPECT_EQ(text(p + "/text[1]"), level) << "slot " << k;
        EXPECT_EQ(background(k), globe::clo_sz_zb[static_cast<size_t>(pz)]) << "slot " << k;
        EXPECT_EQ(frame(k), globe::clo_sz_zb_k[static_cast<size_t>(pz)]) << "slot " << k;
    }
};

using A = std::array<std::string, 8>;
struct Row {
    Zid id;
    const char* leixing;
    const char* name;
    const char* max_level;
    const char* need_jy;
    int pz;
    A add_sx;
};
}  // namespace

TEST_F(Equipment, CatalogueMatchesTheTableRowByRow) {
    using Z = Zid;
    const Row rows[] = {
        {Z::tiejian, "0", "铁剑", "25", "0", 0, A{"12", "0", "0", "0", "0", "0", "0", "0"}},
        {Z::toukui, "1", "头盔", "25", "0", 0, A{"0", "3", "0", "0", "0", "0", "0", "0"}},
        {Z::kaijia, "2", "铠甲", "25", "0", 0, A{"0", "0", "60", "0", "0", "0", "0", "0"}},
        {Z::qixue, "3", "泣血", "10", "50", 1, A{"0", "0", "0", "1", "0", "0", "0", "0"}},
        {Z::tunhong, "4", "吞虹剑", "1", "0", 2, A{"300", "25", "500", "10", "0", "0", "0", "0"}},
        {Z::kuanggu, "5", "狂骨", "10", "50", 1, A{"0", "0", "0", "0", "1", "0", "0", "0"}},
        {Z::panshi, "6", "磐石", "1", "0", 2, A{"100", "25", "1500", "0", "10", "0", "0", "0"}},
        {Z::xunjie, "7", "迅捷", "10", "50", 1, A{"0", "0", "0", "0", "0", "1", "0", "0"}},
        {Z::zhuiyue, "8", "追月弓", "1", "0", 2, A{"100", "75", "500", "0", "0", "10", "0", "0"}},
        {Z::yuqiang, "9", "遇强则强", "3", "0", 3,
         A{"500", "125", "2500", "10", "10", "8", "10", "0"}},
        {Z::longdan, "10", "龙胆", "1", "0", 3, A{"0", "0", "0", "0", "0", "0", "0", "0"}},
        {Z::jipin_jian, "11", "极品剑", "25", "0", 1, A{"60", "0", "0", "0", "0", "0", "0", "0"}},
        {Z::jipin_kui, "12", "极品盔", "25", "0", 1, A{"0", "20", "0", "0", "0", "0", "0", "0"}},
        {Z::jipin_jia, "13", "极品甲", "25", "0", 1, A{"0", "0", "300", "0", "0", "0", "0", "0"}},
        {Z::fangtian, "14", "方天戟", "10", "50", 1, A{"0", "0", "0", "0", "0", "0", "0", "1"}},
        {Z::jueshi, "15", "绝世好剑", "1", "0", 3,
         A{"1500", "250", "3500", "0", "0", "0", "0", "10"}},
        // The stage marks are the single characters U+2161 to U+2165.
        {Z::jueshi_2, "15", "绝世好剑\u2161", "1", "0", 3,
         A{"1500", "250", "3500", "0", "0", "0", "0", "20"}},
        {Z::jueshi_3, "15", "绝世好剑\u2162", "1", "0", 3,
         A{"1500", "250", "3500", "0", "10", "0", "0", "20"}},
        {Z::jueshi_4, "15", "绝世好剑\u2163", "1", "0", 3,
         A{"1500", "250", "3500", "0", "20", "0", "0", "20"}},
        {Z::jueshi_5, "15", "绝世好剑\u2164", "1", "0", 3,
         A{"1500", "250", "3500", "10", "20", "0", "0", "20"}},
        {Z::jueshi_6, "15", "绝世好剑\u2165", "1", "0", 3,
         A{"1500", "250", "3500", "20", "20", "0", "0", "20"}},
    };
    const auto& t = zhuangbei::zhuangbei_gouzao_sz;
    ASSERT_EQ(t.size(), std::size(rows));
    for (const Row& r : rows) {
        SCOPED_TRACE(+r.id);
        const gouzao_zb& row = t.at(static_cast<size_t>(+r.id));
        EXPECT_EQ(row.leixing, r.leixing);
        EXPECT_EQ(row.name, r.name);
        EXPECT_EQ(row.max_level, r.max_level);
        EXPECT_EQ(row.need_jy, r.need_jy);
        EXPECT_EQ(row.pz, r.pz);
        EXPECT_EQ(row.add_sx, r.add_sx);
    }
    const std::pair<std::vector<Zid>, const char*> descriptions[] = {
        {{Z::tiejian, Z::jipin_jian}, "基础的攻击武器,升级后可以增加攻击力,重复购买可以升级."},
        {{Z::toukui, Z::jipin_kui}, "基础的防御头盔,升级后可以增加防御力,重复购买可以升级."},
        {{Z::kaijia, Z::jipin_jia}, "基础的防御铠甲,升级后可以增加血量,重复购买可以升级."},
        {{Z::qixue}, "基础的吸血装备,可以通过杀敌来升级."},
        {{Z::tunhong, Z::jueshi, Z::jueshi_2, Z::jueshi_3, Z::jueshi_4, Z::jueshi_5, Z::jueshi_6},
         "全能性攻击装备."},
        {{Z::kuanggu}, "基础的暴击装备,可以通过杀敌来升级."},
        {{Z::panshi}, "全能血量装备."},
        {{Z::xunjie}, "基础的速度装备,可以通过杀敌来升级."},
        {{Z::zhuiyue, Z::yuqiang}, "全能防御装备."},
        {{Z::longdan}, "可以给遇强则强升级."},
        {{Z::fangtian}, "基础的真伤装备,可以通过杀敌来升级."},
    };
    size_t described = 0;
    for (const auto& [ids, text] : descriptions)
        for (Zid id : ids) {
            EXPECT_EQ(t.at(static_cast<size_t>(+id)).miaoshu, text) << +id;
            ++described;
        }
    EXPECT_EQ(described, t.size());
    EXPECT_EQ(zhuangbei::shuxing_name,
              (A{"攻击", "防御", "血量", "吸血", "暴击", "速度", "敌方三维加成", "真伤"}));
    EXPECT_EQ(zhuangbei::shengji_name,
              (std::array<std::string, 6>{"0", "1", "2", "11", "12", "13"}));
}

TEST_F(Equipment, NewGameHoldsOneHelmetInSlotZero) {
    ASSERT_EQ(rec().zhuangbei_sz.size(), 1u);
    // The fields begin with id, level and name. The extra parentheses keep the macro from
    // splitting the braces at their commas.
    EXPECT_EQ(rec().zhuangbei_sz[0], (class_zb{"1", "1", "头盔", "0"}));
    expect_slot(0, "头盔", "Lv 1", 0);
    for (int k = 1; k < 6; ++k) expect_slot(k, "", "", 0);
}

TEST_F(Equipment, BagSlotsAreTintedByQuality) {
    // Ids and levels in slot order. Together they cover all four qualities, 0 to 3, and leave the
    // sixth slot empty to show that it falls back to quality 0.
    set_bag({{0, 3}, {3, 2}, {4, 1}, {9, 2}, {14, 10}});
    expect_slot(0, "铁剑", "Lv 3", 0);
    expect_slot(1, "泣血", "Lv 2", 1);
    expect_slot(2, "吞虹剑", "Lv 1", 2);
    expect_slot(3, "遇强则强", "Lv 2", 3);
    expect_slot(4, "方天戟", "Lv 10", 1);
    expect_slot(5, "", "", 0);
}

TEST_F(Equipment, StoredNameIsShownNotTheCatalogueName) {
    // Written straight into the record with a name the catalogue does not have, so the redraw must
    // be called by hand on the next line.
    rec().zhuangbei_sz = {class_zb{"0", "2", "旧铁剑", "0"}};
    zhuangbei::zhuangbei_dis();
    expect_slot(0, "旧铁剑", "Lv 2", 0);
    ASSERT_EQ(click("image[3]/button[0]"), "ok");
    EXPECT_EQ(text("but[17]/text[0]"), "旧铁剑 Lv 2");
}

// One call of add_zb: the bag before it, the id asked for, the expected return value and messages,
// and the bag after it as (id, level) pairs in slot order.
struct AcquireCase {
    const char* what;
    std::vector<PieceSpec> before;
    std::string zid;
    bool added;
    std::vector<std::string> messages;
    std::vector<std::pair<std::string, std::string>> after;
};

// Test lists and failures name the case, not its bytes.
void PrintTo(const AcquireCase& c, std::ostream* os) {
    *os << c.what;
}
// Equipment is not itself a parameterised fixture, so the parameter interface is mixed in beside
// it.
class Acquire : public Equipment, public ::testing::WithParamInterface<AcquireCase> {};

TEST_P(Acquire, AddsLevelsOrRefuses) {
    const AcquireCase& c = GetParam();
    set_bag(c.before);
    // Comes after the bag is set up and before add_zb, so the file check below concerns the
    // acquisition alone.
    forget_file();
    EXPECT_EQ(zhuangbei::add_zb(c.zid), c.added);
    EXPECT_EQ(messages(), c.messages);
    EXPECT_EQ(bag(), c.after);
    EXPECT_FALSE(file_written()) << "acquiring saves nothing by itself";
    // The bag panel follows the bag.
    for (size_t k = 0; k < c.after.size(); ++k)
        EXPECT_EQ(text("image[3]/button[" + std::to_string(k) + "]/text[1]"),
                  "Lv " + c.after[k].second);
}

using P = std::vector<std::pair<std::string, std::string>>;
// Six different ids fill the bag. It holds "1" but not "12", so the same list serves for a new
// piece that is refused and a held one that still levels up.
const std::vector<PieceSpec> kFullBag{{0, 3}, {1, 3}, {2, 3}, {3, 1}, {5, 1}, {7, 1}};

// A held piece is looked for before room is: with six pieces, "12" is refused as full, yet "1"
// rises from 3 to 4. The cap comes from the row's max_level: 24 becomes 25, and 25 is refused with
// a message. Held pieces that do not level by repetition, such as "4" and "3", are refused
// silently.
INSTANTIATE_TEST_SUITE_P(
    Bag, Acquire,
    ::testing::Values(
        AcquireCase{"new_piece_goes_last", {{1, 1}}, "0", true, {}, P{{"1", "1"}, {"0", "1"}}},
        AcquireCase{"level_to_the_cap", {{0, 24}}, "0", true, {"铁剑等级:+1"}, P{{"0", "25"}}},
        AcquireCase{"at_the_cap", {{0, 25}}, "0", false, {"已达上限"}, P{{"0", "25"}}},
        AcquireCase{"unique_piece_held", {{4, 1}}, "4", false, {}, P{{"4", "1"}}},
        AcquireCase{"kill_levelled_piece_held", {{3, 4}}, "3", false, {}, P{{"3", "4"}}},
        AcquireCase{"seventh_piece",
                    kFullBag,
                    "12",
                    false,
                    {"装备满了!"},
                    P{{"0", "3"}, {"1", "3"}, {"2", "3"}, {"3", "1"}, {"5", "1"}, {"7", "1"}}},
        AcquireCase{"level_up_in_a_full_bag",
                    kFullBag,
                    "1",
                    true,
                    {"头盔等级:+1"},
                    P{{"0", "3"}, {"1", "4"}, {"2", "3"}, {"3", "1"}, {"5", "1"}, {"7", "1"}}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Equipment, AcquiringCopiesTheCatalogueNameAndStartsAtLevelOne) {
    set_bag({});
    EXPECT_TRUE(zhuangbei::add_zb("20"));
    // The stored id stays "20" although that row's `leixing` is "15"; storing the latter would
    // turn the piece into another stage of the sword.
    EXPECT_EQ(rec().zhuangbei_sz.at(0), (class_zb{"20", "1", "绝世好剑\u2165", "0"}));
    // The catalogue ends at position 20, so "21" is the first id out of range, while text that is
    // no number fails earlier, in parsing. The size check afterwards shows that neither error
    // leaves a half-added piece behind.
    EXPECT_THROW(zhuangbei::add_zb("21"), std::out_of_range);
    EXPECT_THROW(zhuangbei::add_zb("剑"), ParseError);
    EXPECT_EQ(rec().zhuangbei_sz.size(), 1u);
}

// A piece given as id, level and optional experience, with the exact title and body its detail
// panel must show.
struct DetailCase {
    const char* what;
    PieceSpec piece;
    std::string title;
    std::string body;
};

// Test lists and failures name the case, not its bytes.
void PrintTo(const DetailCase& c, std::ostream* os) {
    *os << c.what;
}
class Detail : public Equipment, public ::testing::WithParamInterface<DetailCase> {};

TEST_P(Detail, TitleAndBodyLinesInOrder) {
    const DetailCase& c = GetParam();
    // The helmet takes slot 0 so that the piece under test sits in slot 1; a panel that ignored
    // the clicked index would show the wrong piece.
    set_bag({{1, 1}, c.piece});
    ASSERT_EQ(click("image[3]/button[1]"), "ok");
    EXPECT_EQ(zhuangbei::int_zhuangbei, 1);
    EXPECT_EQ(cmd("alpha but[17]"), "1");
    EXPECT_EQ(text("but[17]/text[0]"), c.title);
    EXPECT_EQ(text("but[17]/text[1]"), c.body);
}

// Each attribute line is the row's value times the level, and zero attributes get no line: row 9
// at level 3 gives 500 x 3 = 1500 attack and 8 x 3 = 24 speed. The sale line is 80 gold per level,
// so level 25 brings 2000. The experience line needs stored experience above zero, and the title
// gains its full-level mark when the level equals max_level, even at level 1 of 1.
INSTANTIATE_TEST_SUITE_P(
    Panel, Detail,
    ::testing::Values(
        DetailCase{"experience_line_first",
                   {3, 3, "12"},
                   "泣血 Lv 3",
                   "升级经验:12/50\n吸血:+3\n出售获得金币:240G\n"},
        DetailCase{
            "no_experience_line_at_zero", {5, 2, "0"}, "狂骨 Lv 2", "暴击:+2\n出售获得金币:160G\n"},
        DetailCase{"only_the_sale_line", {10, 1}, "龙胆 Lv 1(已满级)", "出售获得金币:80G\n"},
        DetailCase{"full_sword", {0, 25}, "铁剑 Lv 25(已满级)", "攻击:+300\n出售获得金币:2000G\n"},
        DetailCase{
            "every_attribute_but_true_damage",
            {9, 3},
            "遇强则强 Lv 3(已满级)",
            "攻击:+1500\n防御:+375\n血量:+7500\n吸血:+30\n暴击:+30\n速度:+24\n敌方三维加成:+30\n"
            "出售获得金币:240G\n"},
        DetailCase{
            "last_stage",
            {20, 1},
            "绝世好剑\u2165 Lv 1(已满级)",
            "攻击:+1500\n防御:+250\n血量:+3500\n吸血:+20\n暴击:+20\n真伤:+20\n出售获得金币:80G\n"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Equipment, EmptySlotOpensNothing) {
    // Slot 1 is opened and closed first, which leaves a known index of 1 and a hidden panel;
    // clicking the empty slot 4 must change neither.
    set_bag({{0, 1}, {1, 1}});
    ASSERT_EQ(click("image[3]/button[1]"), "ok");
    click("but[17]");
    ASSERT_EQ(click("image[3]/button[4]"), "ok");
    EXPECT_EQ(cmd("alpha but[17]"), "0");
    EXPECT_EQ(zhuangbei::int_zhuangbei, 1);
}

TEST_F(Equipment, SellingSlotTwoOfFiveMovesTheRestUpAndCreditsAtOnce) {
    // Slot 2 holds a level 3 piece, so the sale brings 3 x 80 = 240 and the gold goes from 100 to
    // 340.
    set_bag({{0, 5}, {1, 1}, {2, 3}, {3, 2}, {14, 10}});
    set_count(0, 100);
    ASSERT_EQ(click("image[3]/button[2]"), "ok");
    forget_file();
    // Counted after the slot was opened, so the difference below is the sale's own single click
    // sound.
    int clicks = audio().clicks;
    ASSERT_EQ(click("but[18]"), "ok");
    EXPECT_EQ(audio().clicks, clicks + 1);
    EXPECT_EQ(messages_at(),
              (std::vector<std::pair<std::string, float>>{{"获得金币:+240", 80.0f}}));
    EXPECT_EQ(bag(), (P{{"0", "5"}, {"1", "1"}, {"3", "2"}, {"14", "10"}}));
    EXPECT_EQ(rec().wp_sz[0], "340");
    // The gold is shown in two places, this line and the item list, and both must follow the
    // record without a further tick.
    EXPECT_EQ(text("text[6]"), "金币:340");
    EXPECT_EQ(text("box[1]/button[0]/text[1]"), "X340");
    // The two pieces behind the sold one move up a slot each, and the slot they vacate must be
    // repainted as empty.
    expect_slot(2, "泣血", "Lv 2", 1);
    expect_slot(3, "方天戟", "Lv 10", 1);
    expect_slot(4, "", "", 0);
    EXPECT_EQ(cmd("alpha but[17]"), "0");
    ASSERT_TRUE(file_written());
    // Comparing whole records proves that the credit and the removal were saved together, not one
    // without the other.
    EXPECT_EQ(file_record(), rec());
}

TEST_F(Equipment, SellingALevelTwentyFivePieceCreditsTwoThousand) {
    // Quality does not enter the price: this quality 1 sword brings 25 x 80 = 2000, the same as
    // the plain sword at level 25 in the detail cases.
    set_bag({{11, 25}});
    ASSERT_EQ(click("image[3]/button[0]"), "ok");
    ASSERT_EQ(click("but[18]"), "ok");
    EXPECT_EQ(rec().wp_sz[0], "2000");
    EXPECT_EQ(text("text[6]"), "金币:2000");
    EXPECT_TRUE(rec().zhuangbei_sz.empty());
}

TEST_F(Equipment, SellingAPieceThatIsGoneOnlyClosesThePanel) {
    set_bag({{0, 1}, {1, 1}});
    ASSERT_EQ(click("image[3]/button[1]"), "ok");
    // Shrinks the bag behind the open panel's back, leaving the selected index 1 just past the
    // end. The sale must notice this before it credits, reports or saves anything.
    rec().zhuangbei_sz.pop_back();
    forget_file();
    ASSERT_EQ(click("but[18]"), "ok");
    EXPECT_EQ(bag(), (P{{"0", "1"}}));
    EXPECT_EQ(rec().wp_sz[0], "0");
    EXPECT_TRUE(messages().empty());
    EXPECT_FALSE(file_written());
    EXPECT_EQ(cmd("alpha but[17]"), "0");
}

TEST_F(Equipment, APieceNamingNoRowStopsTheRedrawWithAnError) {
    // Goes in behind the new game's helmet, so the faulty piece is in slot 1, the one clicked
    // below.
    rec().zhuangbei_sz.push_back(class_zb{"99", "1", "?", "0"});
    EXPECT_THROW(zhuangbei::zhuangbei_dis(), std::out_of_range);
    // The same piece now fails in parsing instead of in the row lookup, and it stays in the record
    // for the click that follows.
    rec().zhuangbei_sz.back().zid = "x";
    EXPECT_THROW(zhuangbei::zhuangbei_dis(), ParseError);
    ASSERT_EQ(click("image[3]/button[1]"), "ok");  // through the boundary: logged, no crash
    EXPECT_TRUE(log->contains("[error] click:"));
    // The error has to come before the panel is made visible, so a failed opening leaves nothing
    // half-filled on the screen.
    EXPECT_EQ(cmd("alpha but[17]"), "0");
}
