// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// 回购 puts the sold piece back by the bag's own rules: a 绝世好剑 made since the sale is
// not joined by the one sold, a full bag takes nothing, and a refused piece stays offered.
#include "gear_fixture.h"
#include "layout/shop_forge_panels.h"
#include "state/slots.h"

using namespace fz;
using namespace fz::test;

namespace {

class BuyBack : public GearTest {
  protected:
    // Sells the piece in slot k and lets the message go.
    void sell(int k) {
        ticks(1);  // the panels see the bag as it is before the sale
        ASSERT_EQ(click("image[3]/button[" + std::to_string(k) + "]"), "ok");
        ASSERT_EQ(click("but[" + std::to_string(+but::sell) + "]"), "ok");
        quiet();
    }
    Node* button() {
        for (auto& c : globe::g_arry_image.at(+image::bag)->parent()->children())
            if (c->name == "buy_back") return c.get();
        return nullptr;
    }
    using Bag = std::vector<std::pair<std::string, std::string>>;
};

struct RefusedCase {
    const char* id;
    std::vector<PieceSpec> bag;    // slot 0 is sold
    std::vector<PieceSpec> since;  // pieces that came into the bag after the sale
    const char* says;
};

const std::vector<RefusedCase>& refused_cases() {
    static const std::vector<RefusedCase> kCases = {
        {"second_stage_sold_first_stage_made_since",
         {{16, 3}, {0, 1}},
         {{15, 1}},
         "已经拥有绝世好剑,不能回购"},
        {"first_stage_sold_last_stage_held", {{15, 2}, {20, 1}}, {}, "已经拥有绝世好剑Ⅵ,不能回购"},
        {"the_same_piece_bought_again", {{0, 25}}, {{0, 1}}, "已经拥有铁剑,不能回购"},
        {"a_full_bag", {{15, 2}, {0, 1}, {1, 1}, {2, 1}, {11, 1}, {12, 1}}, {{13, 1}}, "装备满了!"},
    };
    return kCases;
}

const RefusedCase& refused_case(std::string_view id) {
    for (const RefusedCase& c : refused_cases())
        if (c.id == id) return c;
    throw std::out_of_range("no case " + std::string(id));
}

class BuyBackRefused : public BuyBack, public ::testing::WithParamInterface<std::string> {};

TEST_P(BuyBackRefused, KeepsTheBagAndTheOffer) {
    const RefusedCase& c = refused_case(GetParam());
    set_bag(c.bag);
    set_count(0, 100000);
    sell(0);
    for (const PieceSpec& p : c.since)
        rec().zhuangbei_sz.push_back(
            class_zb{itext(p.zid), itext(p.level),
                     zhuangbei::zhuangbei_gouzao_sz.at(static_cast<size_t>(p.zid)).name, p.jy});
    refresh();
    const Bag before = bag();
    const int gold = count(0);
    ticks(1);
    ASSERT_NE(button(), nullptr);
    ASSERT_TRUE(button()->active_self());

    EXPECT_FALSE(layout::buy_back());
    EXPECT_EQ(messages(), std::vector<std::string>{c.says});
    EXPECT_EQ(bag(), before);
    EXPECT_EQ(count(0), gold) << "nothing paid";
    ticks(1);
    EXPECT_TRUE(button()->active_self()) << "still offered";

    // Once the bag has room for it again, the same offer goes through.
    rec().zhuangbei_sz.clear();
    refresh();
    quiet();
    EXPECT_TRUE(layout::buy_back());
    EXPECT_EQ(rec().zhuangbei_sz.back().zid, itext(c.bag.front().zid));
    EXPECT_EQ(rec().zhuangbei_sz.back().level, itext(c.bag.front().level));
}

INSTANTIATE_TEST_SUITE_P(Table, BuyBackRefused,
                         ::testing::Values("second_stage_sold_first_stage_made_since",
                                           "first_stage_sold_last_stage_held",
                                           "the_same_piece_bought_again", "a_full_bag"),
                         [](const auto& info) { return info.param; });

}  // namespace
