// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The floating-message pool holds no more copies than the screen can show: a flood of
// messages in one tick ends the oldest early instead of adding copies that every later
// tick would move.
#include "gear_fixture.h"
#include "state/slots.h"
#include "widgets/floating_text.h"

using namespace fz;
using namespace fz::test;

namespace {

class MessagePool : public GearTest {
  protected:
    static size_t nodes_under(const Node& top) {
        size_t n = 1;
        for (const auto& c : top.children()) n += nodes_under(*c);
        return n;
    }
    size_t nodes() { return nodes_under(host->root()); }
};

}  // namespace

TEST_F(MessagePool, ARefusedPurchaseFloodInOneTickLeavesThePoolAtItsBound) {
    set_count(0, 0);
    ASSERT_EQ(click("but[14]"), "ok");
    ASSERT_EQ(click("box[3]/button[0]"), "ok");
    ASSERT_EQ(click("but[16]"), "ok");
    ASSERT_EQ(messages(), std::vector<std::string>{"金币不足!"});
    const size_t one = nodes();
    const size_t per_copy = nodes_under(*globe::g_arry_text.at(+text::message_template));

    for (int i = 1; i < 20000; ++i) ASSERT_EQ(click("but[16]"), "ok");
    EXPECT_EQ(globe::texts_list.size(), kMostMessages);
    EXPECT_EQ(nodes(), one + (kMostMessages - 1) * per_copy) << "no copy beyond the bound";
    EXPECT_EQ(messages(), std::vector<std::string>(kMostMessages, "金币不足!"));

    ticks(100);  // all have ended
    EXPECT_TRUE(messages().empty());
    for (int i = 0; i < 3; ++i) ASSERT_EQ(click("but[16]"), "ok");
    EXPECT_EQ(messages().size(), 3u);
    EXPECT_EQ(globe::texts_list.size(), kMostMessages) << "later messages reuse the copies";
    EXPECT_EQ(nodes(), one + (kMostMessages - 1) * per_copy);
}

// Past the bound the message shown longest makes room; the others keep their place in the
// pool and their height.
TEST_F(MessagePool, PastTheBoundTheOldestEndsEarly) {
    globe::text_dis_f("early", 80);
    ticks(10);
    for (size_t i = 1; i < kMostMessages; ++i) globe::text_dis_f("m" + std::to_string(i), 0);
    ASSERT_EQ(messages().front(), "early");
    globe::text_dis_f("new", 0);
    std::vector<std::string> want{"new"};
    for (size_t i = 1; i < kMostMessages; ++i) want.push_back("m" + std::to_string(i));
    EXPECT_EQ(messages(), want);
    EXPECT_EQ(globe::texts_list.front()->pos().y, 0.0f) << "starts again from its own height";

    // Shown in the same tick, the first shown ends first.
    globe::text_dis_f("newer", 0);
    want[1] = "newer";
    EXPECT_EQ(messages(), want);
    ticks(1);
    for (int i = 0; i < 5; ++i) globe::text_dis_f("x" + std::to_string(i), 0);
    for (int i = 0; i < 5; ++i) want[static_cast<size_t>(i) + 2] = "x" + std::to_string(i);
    EXPECT_EQ(messages(), want);
}
