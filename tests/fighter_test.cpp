// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The fighter loop: attack timer by speed, the first living target, the lunge and its
// completion, attacks dropped when the board changed, and the pool of combat numbers.
#include "battle/battle.h"
#include "battle_board.h"
#include "state/globe.h"

using namespace fz;
using namespace fz::test;

namespace {

class FighterLoop : public BoardTest {
  protected:
    void SetUp() override {
        BoardTest::SetUp();
        // Sturdy records: every hit does 0.1, nobody falls.
        auto& h = fighter_of(hero)->p_shuxing;
        h = fighter("10", "100", "100000", "100000");
        auto& m = fighter_of(monster)->p_shuxing;
        m = fighter("10", "100", "100000", "100000");
        m.bat_sty = 1;
        globe::battle_bool = true;
    }
    int attacks() { return dynamic_cast<platform::SilentAudio&>(host.audio()).attacks; }
    // Ticks at which an attack landed (the lunge completed) during n ticks.
    std::vector<int> landings(int n) {
        std::vector<int> at;
        int seen = attacks();
        for (int t = 1; t <= n; ++t) {
            host.tick();
            if (attacks() != seen) at.push_back(t);
            seen = attacks();
        }
        return at;
    }
};

TEST_F(FighterLoop, IntervalFollowsSpeed) {
    struct Case {
        float sudu;
        int every;  // ticks between attacks
    };
    for (Case c : {Case{0, 100}, Case{5, 95}, Case{25, 75}, Case{50, 50}, Case{99, 1}, Case{100, 1},
                   Case{130, 1}}) {
        SCOPED_TRACE("speed " + std::to_string(c.sudu));
        battle* b = fighter_of(hero);
        b->Start_b = true;
        b->sudu = c.sudu;
        b->f_jc = 0;
        auto at = landings(c.every * 3 + 4);
        ASSERT_EQ(at.size(), 3u);
        // The lunge moves on the tick it starts and lands 0.1 s (five moves) later.
        EXPECT_EQ(at[0], c.every + 4);
        EXPECT_EQ(at[1] - at[0], c.every);
        EXPECT_EQ(at[2] - at[1], c.every);
        b->Start_b = false;
        landings(10);  // let the last lunges land
    }
}

TEST_F(FighterLoop, IdleWhenSwitchedOffHaltedOrFallen) {
    battle* b = fighter_of(hero);
    b->sudu = 50;
    b->Start_b = false;
    EXPECT_TRUE(landings(200).empty());
    EXPECT_EQ(b->f_jc, 0.0f);
    b->Start_b = true;
    globe::battle_bool = false;
    EXPECT_TRUE(landings(200).empty());
    EXPECT_EQ(b->f_jc, 0.0f);
    globe::battle_bool = true;
    b->p_shuxing.hp = "0";
    EXPECT_TRUE(landings(200).empty());
    EXPECT_EQ(b->f_jc, 0.0f);
}

TEST_F(FighterLoop, StrikesTheFirstLivingEnemy) {
    Node* second = card("monster2");
    Node* third = card("monster3");
    for (Node* c : {second, third}) {
        fighter_of(c)->p_shuxing = fighter("10", "100", "500", "500");
        fighter_of(c)->p_shuxing.bat_sty = 1;
    }
    globe::battle_sz[1] = {monster, second, third};
    fighter_of(monster)->p_shuxing.hp = "0";
    battle* b = fighter_of(hero);
    b->Start_b = true;
    b->sudu = 50;
    ASSERT_EQ(landings(55).size(), 1u);
    EXPECT_EQ(fighter_of(monster)->p_shuxing.hp, "0");
    EXPECT_EQ(fighter_of(second)->p_shuxing.hp, "499.9");
    EXPECT_EQ(fighter_of(third)->p_shuxing.hp, "500");

    // With nobody left standing no attack starts, and the timer starts over each interval.
    fighter_of(second)->p_shuxing.hp = "0";
    fighter_of(third)->p_shuxing.hp = "0";
    EXPECT_TRUE(landings(120).empty());
    EXPECT_EQ(host.active_tweens(), 0u);
    EXPECT_LT(b->f_jc, 1.0f);
}

// Hears the attack sound and notes where the attacker stood at that moment: the end of
// its lunge.
struct WatchingAudio : platform::Audio {
    std::vector<std::pair<Node*, float>> watched;
    std::vector<std::vector<float>> heard;
    void play(platform::Sound s) override {
        if (s != platform::Sound::attack) return;
        std::vector<float> xs;
        for (auto& [n, x] : watched) xs.push_back(n->pos().x - x);
        heard.push_back(xs);
    }
};

TEST_F(FighterLoop, LungeGoesSixtyTowardTheFoeAndReturns) {
    auto audio = std::make_unique<WatchingAudio>();
    WatchingAudio* ears = audio.get();
    host.set_audio(std::move(audio));
    hero->edit_pos() = {-360, 0, 0};
    monster->edit_pos() = {100, 50, 0};
    ears->watched = {{hero, -360}, {monster, 100}};
    battle* h = fighter_of(hero);
    battle* m = fighter_of(monster);
    h->Start_b = m->Start_b = true;
    h->sudu = m->sudu = 50;
    for (int i = 0; i < 52; ++i) host.tick();
    EXPECT_EQ(h->vector, (ui::Vec3{-360, 0, 0}));
    EXPECT_EQ(m->vector, (ui::Vec3{100, 50, 0}));
    EXPECT_GT(hero->pos().x, -360.0f) << "out mid-lunge";
    EXPECT_LT(monster->pos().x, 100.0f);
    EXPECT_TRUE(ears->heard.empty());
    for (int i = 0; i < 2; ++i) host.tick();
    // Both blows landed on the same tick: the character at +60, the monster at -60.
    ASSERT_EQ(ears->heard.size(), 2u);
    EXPECT_FLOAT_EQ(ears->heard[0][0], 60);
    EXPECT_FLOAT_EQ(ears->heard[1][1], -60);
    EXPECT_EQ(hero->pos(), (ui::Vec3{-360, 0, 0})) << "back at rest once the blow lands";
    EXPECT_EQ(monster->pos(), (ui::Vec3{100, 50, 0}));
    EXPECT_EQ(fighter_of(monster)->p_shuxing.hp, "99999.9");
    EXPECT_EQ(fighter_of(hero)->p_shuxing.hp, "99999.9");
}

TEST_F(FighterLoop, PendingAttackFollowsTheBoard) {
    battle* b = fighter_of(hero);
    b->Start_b = true;
    b->sudu = 50;
    landings(51);  // the lunge is under way
    ASSERT_EQ(host.active_tweens(), 1u);
    b->Start_b = false;

    // A new lay-out put another card at the chosen index: it takes the blow.
    Node* stranger = card("stranger");
    fighter_of(stranger)->p_shuxing = fighter("1", "0", "30", "30");
    globe::battle_sz[1] = {stranger};
    EXPECT_EQ(landings(5).size(), 1u);
    EXPECT_EQ(fighter_of(stranger)->p_shuxing.hp, "20");
    EXPECT_EQ(fighter_of(monster)->p_shuxing.hp, "100000");

    // The board lost the index: the attack is dropped and the card still comes home.
    b->Start_b = true;
    b->f_jc = 0;
    globe::battle_sz[1] = {stranger};
    landings(51);
    globe::battle_sz[1].clear();
    EXPECT_TRUE(landings(5).empty());
    EXPECT_EQ(hero->pos(), b->vector);
    EXPECT_EQ(fighter_of(stranger)->p_shuxing.hp, "20");
}

TEST_F(FighterLoop, CombatNumbersReuseIdleEntriesBeforeCopying) {
    Node* a = anchor(hero);
    battle::sh_hp({NumberKind::item_drop, 1, "one"}, a, 0, 0, ui::Color{}, 0);
    battle::sh_hp({NumberKind::item_drop, 1, "two"}, a, 0, 0, ui::Color{}, 0);
    ASSERT_EQ(a->children().size(), 2u);
    Node* first = a->children()[0].get();
    Node* second = a->children()[1].get();
    // Let both float their course and go idle.
    for (int i = 0; i < 52; ++i) host.tick();
    ASSERT_EQ(first->alpha(), 0.0f);
    ASSERT_EQ(second->alpha(), 0.0f);

    const ui::Color red{1, 0, 0, 1};
    battle::sh_hp({NumberKind::item_drop, 1, "a"}, a, 3, -40, red, 2);
    battle::sh_hp({NumberKind::item_drop, 1, "b"}, a, 0, 0, red, 0);
    battle::sh_hp({NumberKind::item_drop, 1, "c"}, a, 0, 0, red, 0);
    battle::sh_hp({NumberKind::item_drop, 1, "d"}, a, 0, 0, red, 0);
    ASSERT_EQ(a->children().size(), 4u);
    EXPECT_EQ(first->text(), "a+1");
    EXPECT_EQ(second->text(), "b+1");
    EXPECT_EQ(a->children()[2]->text(), "c+1");
    EXPECT_EQ(a->children()[3]->text(), "d+1");
    // A reused entry carries the number it shows now, not the one it showed before.
    ASSERT_TRUE(shown_number(*first));
    EXPECT_EQ(shown_number(*first)->name, "a");
    EXPECT_EQ(shown_number(*a->children()[3])->name, "d");
    auto* td = first->get<text_dis>();
    EXPECT_EQ(td->jc, 0);
    EXPECT_EQ(td->x_qs, 3);
    EXPECT_EQ(td->y_qs, -40);
    EXPECT_EQ(td->yxx, 2);
    EXPECT_EQ(first->label()->color, red);
    EXPECT_EQ(first->alpha(), 1.0f);
    EXPECT_FALSE(first->group()->interactable);
    EXPECT_FALSE(first->group()->blocks);
    // The floating behaviour takes it from its start: up 1.5 and across 2 per tick.
    host.tick();
    EXPECT_EQ(first->pos(), (ui::Vec3{5, -38.5f, 0}));
}

}  // namespace
