// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Panel switching, the floating message pool and the fade-out of cards.
#include "widgets/floating_text.h"

#include "game_fixture.h"
#include "state/globe.h"
#include "state/slots.h"

using namespace fz;
using namespace fz::test;

// Drives three visual behaviours one tick at a time and checks the exact tick on which each
// changes. Messages go through a shared pool, globe::texts_list, where alpha tells an entry in use
// from an idle one. Panels are shown and hidden by alpha too, and a hidden one takes no clicks.
// The card fade is started by setting its js counter.
class FloatingText : public GameTest {};

TEST_F(FloatingText, MessagesRiseVanishAndAreReused) {
    boot();
    // Booting may leave entries in the pool, so sizes and positions are taken relative to this
    // count.
    size_t pool0 = globe::texts_list.size();
    globe::text_dis_f("金币不足!", 80);
    globe::text_dis_f("装备满了!", 0);  // same tick: a second copy
    ASSERT_EQ(globe::texts_list.size(), pool0 + 2);
    EXPECT_EQ(cmd("messages"), "[\"金币不足!\",\"装备满了!\"]");
    Node* a = globe::texts_list[pool0];
    Node* b = globe::texts_list[pool0 + 1];
    EXPECT_EQ(a->pos().y, 80);
    EXPECT_EQ(b->pos().y, 0);
    ticks(1);
    EXPECT_FLOAT_EQ(a->pos().y, 81.5f);
    // At 1.5 per tick, 61 ticks give 91.5.
    ticks(60);  // moved on 61 ticks: 91.5 above the start
    EXPECT_FLOAT_EQ(a->pos().y, 80 + 91.5f);
    EXPECT_EQ(a->alpha(), 1);
    ticks(1);  // hidden on the 62nd
    EXPECT_EQ(a->alpha(), 0);
    EXPECT_EQ(cmd("messages"), "[]");
    globe::text_dis_f("再来", 80);
    EXPECT_EQ(globe::texts_list.size(), pool0 + 2) << "the earliest idle copy is reused";
    EXPECT_EQ(cmd("messages"), "[\"再来\"]");
    EXPECT_EQ(a->labels()[1]->text(), "再来");
    ticks(1);
    EXPECT_FLOAT_EQ(a->pos().y, 81.5f) << "motion restarts from the start";
    EXPECT_FALSE(log->contains("[info] 80")) << "a message's start is a debug trace, not the log";
#ifndef NDEBUG
    EXPECT_TRUE(log->contains("[debug] 80"));
#endif
}

TEST_F(FloatingText, PartlyOpaqueLabelNeitherMovesNorExpires) {
    boot();
    globe::text_dis_f("x", 80);
    Node* m = globe::texts_list.back();
    // Half opaque is neither in use nor idle, so the entry is left as it stands.
    m->edit_group()->alpha = 0.5f;
    ticks(100);
    EXPECT_EQ(m->pos().y, 80);
    EXPECT_EQ(m->alpha(), 0.5f);
}

TEST_F(FloatingText, HiddenButtonIgnoresPressesUntilShownAgain) {
    boot();
    Node* shop = globe::g_arry_but[+but::open_shop];
    cmd("click but[24]");
    globe::CanvasGroup_Transform_dis(globe::g_arry_but[+but::shop], 0);
    EXPECT_EQ(cmd("click but[12]"), "ignored");
    globe::CanvasGroup_Transform_dis(globe::g_arry_but[+but::shop], 1);
    EXPECT_EQ(cmd("alpha but[12]"), "1");
    EXPECT_TRUE(globe::g_arry_but[+but::shop]->group()->interactable);
    EXPECT_EQ(cmd("click but[12]"), "ok");
    EXPECT_EQ(cmd("alpha but[12]"), "0") << "a click on the panel hides it";
    (void)shop;
}

TEST_F(FloatingText, FadeTakesThirtyFourStepsThenGoesIdle) {
    boot();
    Node* card = globe::g_arry_but[+but::hero];
    auto* fade = card->get<jianyin2>();
    ASSERT_NE(fade, nullptr);
    // Setting js to 1 starts the fade.
    fade->js = 1;
    ticks(33);
    EXPECT_GT(card->alpha(), 0);
    ticks(1);
    // The last step may pass below 0, so the test does not ask for exactly 0.
    EXPECT_LE(card->alpha(), 0);
    EXPECT_EQ(fade->js, 1);
    // The end is noticed one tick after the card has vanished; only then does js become -1.
    ticks(1);
    EXPECT_EQ(fade->js, -1);
}
