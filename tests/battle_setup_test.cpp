// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Laying out fights: monster records from the map, the named bosses, the character's share
// of the first enemy, the board and its cards, the entry slide and the fight-over check.
#include "battle/battle.h"
#include "game_fixture.h"
#include "platform/random.h"
#include "screen/zhuye.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/slots.h"
#include "widgets/floating_text.h"
#include "world/ditu.h"

using namespace fz;
using namespace fz::test;

namespace {

// Monster records need only the map table and the character's map.
class EnemyRecord : public ::testing::Test {
  protected:
    // The host must be in place before reset_all runs. The fresh juese_data then gives each test
    // the same starting character, whatever the test before it left in the globals.
    void SetUp() override {
        platform::set_host(&host);
        zhuye::reset_all();
        globe::cundang_data.juse = juese_data{};
    }
    void TearDown() override {
        zhuye::reset_all();
        platform::set_host(nullptr);
    }
    // chushihua_enemy takes no argument: the map reaches it through the character's own record, as
    // text. So this helper changes juse().ditu_in, and the call also leaves its mark in
    // globe::bat_ditu_in.
    shuxing_obj on_map(int i) {
        juse().ditu_in = std::to_string(i);
        return zhuye::chushihua_enemy();
    }
    platform::Host host;
};

// The expected figures are text because the record's fields are compared as text: "0" and "0.0"
// are different results here, and the table uses both on purpose.
struct EnemyCase {
    int map;
    const char *level, *atk, *sudu, *hp, *def, *xixue, *fantan, *cri;
};

TEST_F(EnemyRecord, FromDifficultyAndCoefficients) {
    // In each row speed equals level, attack is four times, hit points twenty times and defence
    // twice the level: map 3 has 15, so 60, 300 and 30. The level does not rise steadily with the
    // map number: it falls from 595 on map 29 to 50 on map 30.
    const EnemyCase cases[] = {
        {0, "1.0", "4.0", "1.0", "20.0", "2.0", "0.0", "0", "0.0"},
        {3, "15.0", "60.0", "15.0", "300.0", "30.0", "0.0", "0", "0.0"},
        {29, "595.0", "2380.0", "595.0", "11900.0", "1190.0", "0.0", "0", "0.0"},
        {30, "50.0", "200.0", "50.0", "1000.0", "100.0", "0.0", "0", "0.0"},
        {34, "2750.0", "11000.0", "2750.0", "55000.0", "5500.0", "120", "0", "0.0"},
        {35, "4000.0", "16000.0", "4000.0", "80000.0", "8000.0", "120", "0", "0.0"},
        {36, "5000.0", "20000.0", "5000.0", "100000.0", "10000.0", "120", "90", "0.0"},
        {37, "7500.0", "30000.0", "7500.0", "150000.0", "15000.0", "150", "160", "30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("map " + std::to_string(c.map));
        shuxing_obj r = on_map(c.map);
        EXPECT_EQ(r.level, c.level);
        EXPECT_EQ(r.atk, c.atk);
        EXPECT_EQ(r.sudu, c.sudu);
        // Both speed fields start from the same figure, just as hp and maxhp do below, so a
        // monster enters unhurt.
        EXPECT_EQ(r.dsudu, c.sudu);
        EXPECT_EQ(r.hp, c.hp);
        EXPECT_EQ(r.maxhp, c.hp);
        EXPECT_EQ(r.def, c.def);
        EXPECT_EQ(r.xixue, c.xixue);
        EXPECT_EQ(r.fantan, c.fantan);
        EXPECT_EQ(r.cri, c.cri);
        EXPECT_EQ(r.crish, "0.0");
        EXPECT_EQ(r.zhenshang, "0");
        EXPECT_FALSE(r.name.has_value());
        // A monster brings no three-stat share of its own; the character's record is where the
        // lay-out tests below find one.
        EXPECT_TRUE(r.d_swei.empty());
        EXPECT_EQ(globe::bat_ditu_in, std::to_string(c.map));
    }
}

// The list belongs to the caller and is changed in place: a pick takes the front entry away, and
// new numbers are drawn only when nothing is left.
TEST_F(EnemyRecord, RandomPickRefillsOnlyWhenEmpty) {
    // Twenty draws, the three odd ones first and then 5 to 21: one filling. The first pick hands
    // out 417 and leaves 19, the second hands out 0 and leaves 18 without drawing again.
    host.set_random(std::make_unique<platform::ScriptedRandom>(std::deque<double>{
        417, 0, 999, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}));
    std::vector<std::string> list;
    EXPECT_EQ(zhuye::suiji_shu(list), "417");
    ASSERT_EQ(list.size(), 19u);
    EXPECT_EQ(list.front(), "0");
    EXPECT_EQ(list[1], "999");
    EXPECT_EQ(zhuye::suiji_shu(list), "0");
    EXPECT_EQ(list.size(), 18u);

    // A list that already holds entries is used as it is, whatever they are, so no number is mixed
    // in with "a" and "b".
    std::vector<std::string> given{"a", "b"};
    EXPECT_EQ(zhuye::suiji_shu(given), "a");
    EXPECT_EQ(given, std::vector<std::string>{"b"});
}

// Lay-outs on the real screen.
class LayOut : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        boot();
    }
    // Side 1 of the board; side 0 is the character's. Before the first lay-out the board is empty,
    // so call this only once a fight has been laid out.
    std::vector<Node*>& enemies() { return globe::battle_sz.at(1); }
    static battle* fighter_of(Node* c) { return c->get<battle>(); }
    Node* hero() { return zhuye::arry_but[+but::hero]; }
    Node* row() { return zhuye::arry_image[+image::monster_row]; }
    // Runs the whole entry slide: 25 ticks for 0.5 s, so a tick is 0.02 s. After it
    // globe::battle_bool is true and the fight may act.
    void enter() { ticks(25); }
};

TEST_F(LayOut, OrdinaryFightFillsTheBoardAndSlidesIn) {
    EXPECT_TRUE(globe::battle_sz.empty()) << "no fight before the start button";
    ASSERT_EQ(cmd("click but[24]"), "ok");
    EXPECT_EQ(cmd("alpha but[25]"), "0");
    ASSERT_EQ(globe::battle_sz.size(), 2u);
    ASSERT_EQ(globe::battle_sz[0].size(), 1u);
    EXPECT_EQ(globe::battle_sz[0][0], hero());
    ASSERT_EQ(enemies().size(), 6u);
    auto monsters = row()->buttons();
    for (size_t k = 0; k < 6; ++k) {
        SCOPED_TRACE("slot " + std::to_string(k));
        EXPECT_EQ(enemies()[k], monsters[k]);
        battle* b = fighter_of(monsters[k]);
        EXPECT_TRUE(b->Start_b);
        // The slots start with their speed counters 5 apart, from 0 in slot 0 to 25 in slot 5, so
        // the six cards do not all start level.
        EXPECT_EQ(b->sudu, 5.0f * static_cast<float>(k));
        EXPECT_EQ(b->p_shuxing.bat_sty, 1);
        EXPECT_EQ(monsters[k]->labels()[0]->text(), "20.0/20.0");
        EXPECT_EQ(monsters[k]->labels()[1]->text(), "溃逃枪兵");
        EXPECT_EQ(monsters[k]->labels()[2]->text(), "Lv 1.0");
        EXPECT_EQ(monsters[k]->alpha(), 1.0f);
        EXPECT_EQ(monsters[k]->images()[2]->scale(), (ui::Vec3{1, 1, 1}));
    }
    // Every card needs a record of its own. With a shared one, a blow on the first monster would
    // take hit points from its neighbour too.
    EXPECT_NE(&fighter_of(monsters[0])->p_shuxing, &fighter_of(monsters[1])->p_shuxing);
    battle* boss = fighter_of(zhuye::arry_but[+but::boss]);
    EXPECT_FALSE(boss->Start_b);
    EXPECT_EQ(cmd("alpha but[21]"), "0");
    EXPECT_EQ(cmd("alpha image[4]"), "1");

    battle* h = fighter_of(hero());
    // The character is computed afresh for comparison: without a three-stat bonus the card must
    // carry exactly these figures.
    shuxing_obj fresh = zhuye::chushihua_juese();
    EXPECT_EQ(h->p_shuxing.atk, fresh.atk);
    EXPECT_EQ(h->p_shuxing.bat_sty, 0);
    EXPECT_TRUE(h->Start_b);
    EXPECT_EQ(h->sudu, to_f(fresh.sudu));
    EXPECT_EQ(cmd("text but[0]/text[2]"), "\"Lv 1\"");

    // The row slides in over 0.5 s; nobody acts before it arrives.
    EXPECT_FALSE(globe::battle_bool);
    // The slide runs from 540 to 260. At tick 24 the row is still short of its place and the flag
    // still false; tick 25 brings both together.
    EXPECT_EQ(row()->pos().x, 540.0f);
    ticks(24);
    EXPECT_FALSE(globe::battle_bool);
    EXPECT_GT(row()->pos().x, 260.0f);
    ticks(1);
    EXPECT_TRUE(globe::battle_bool);
    EXPECT_EQ(row()->pos().x, 260.0f);
}

// The boss has its own card outside the ordinary six, so its lay-out must switch that card on and
// the row's image off, and the next ordinary lay-out must undo both.
TEST_F(LayOut, BossFightPutsTheBossAlone) {
    juse().ditu_in = "34";
    ASSERT_EQ(cmd("click but[24]"), "ok");
    ASSERT_EQ(enemies().size(), 1u);
    Node* boss_card = zhuye::arry_but[+but::boss];
    EXPECT_EQ(enemies()[0], boss_card);
    battle* boss = fighter_of(boss_card);
    EXPECT_TRUE(boss->Start_b);
    // The lone boss starts at 5, not at 0 as the monster in slot 0 does.
    EXPECT_EQ(boss->sudu, 5.0f);
    EXPECT_EQ(boss->p_shuxing.xixue, "120");
    EXPECT_EQ(cmd("text but[21]/text[0]"), "\"55000.0/55000.0\"");
    EXPECT_EQ(cmd("text but[21]/text[1]"), "\"魔*曹操\"");
    EXPECT_EQ(cmd("text but[21]/text[2]"), "\"Lv 2750.0\"");
    EXPECT_EQ(cmd("alpha but[21]"), "1");
    EXPECT_EQ(cmd("alpha image[4]"), "0");
    for (Node* m : row()->buttons()) {
        if (m == boss_card) continue;
        EXPECT_FALSE(fighter_of(m)->Start_b);
    }
    // Back on an ordinary map the boss steps aside again.
    juse().ditu_in = "0";
    // Lays out the next fight directly, without the start button, so whatever the boss fight left
    // on the cards has to be cleared by the lay-out itself.
    zhuye::bat_choose_battle();
    EXPECT_EQ(enemies().size(), 6u);
    EXPECT_FALSE(boss->Start_b);
    EXPECT_EQ(cmd("alpha but[21]"), "0");
    EXPECT_EQ(cmd("alpha image[4]"), "1");
}

// The share is a percentage of the first enemy's attack, hit points and defence, added to the
// character's own: 10 % of 60, 300 and 30 gives 6, 30 and 3.
TEST_F(LayOut, CharacterTakesItsShareOfTheFirstEnemy) {
    // 遇强则强 carries the enemy three-stat bonus: 10 % at level 1.
    globe::cundang_data.zhuangbei_sz.push_back(class_zb{"9", "1", "遇强则强", "0"});
    juse().ditu_in = "3";
    shuxing_obj base = zhuye::chushihua_juese();
    // The sums below rest on this 10 %, so the test stops here if the piece gives another figure.
    ASSERT_EQ(base.d_swei, "10.0");
    cmd("click but[24]");
    const shuxing_obj& h = fighter_of(hero())->p_shuxing;
    // First monster of difficulty 3: attack 60, hit points 300, defence 30.
    EXPECT_EQ(h.atk, f1(to_f(base.atk) + 6));
    EXPECT_EQ(h.hp, f1(to_f(base.hp) + 30));
    // The bonus raises the maximum along with the current hit points, so the character enters with
    // a full bar.
    EXPECT_EQ(h.maxhp, h.hp);
    EXPECT_EQ(h.def, f1(to_f(base.def) + 3));
    // The status panel must show the raised figures of this fight, not those of the computed
    // character.
    EXPECT_EQ(cmd("text image[0]/text[3]"), "\"攻击:" + h.atk + "\"");
    EXPECT_EQ(cmd("text image[0]/text[4]"), "\"血量:" + h.hp + "\"");
    EXPECT_EQ(cmd("text image[0]/text[6]"), "\"防御:" + h.def + "\"");
    // For this fight only: the next lay-out starts again from the computed character.
    zhuye::cz_battle();
    // If the share were added to the last fight's record instead, attack would now be 12 above the
    // base, and would climb by 6 with each fight.
    EXPECT_EQ(fighter_of(hero())->p_shuxing.atk, f1(to_f(base.atk) + 6));
}

TEST_F(LayOut, NewFightResetsCardsAndKeepsTimers) {
    cmd("click but[24]");
    enter();
    // One monster is left half faded, without hit points and with an empty bar, and the character
    // half faded too: the state a fight can end in.
    Node* fading = enemies()[2];
    fading->edit_group()->alpha = 0.4f;
    fading->get<jianyin2>()->js = 1;
    fighter_of(fading)->p_shuxing.hp = "0";
    fading->images()[2]->edit_scale().x = 0;
    hero()->edit_group()->alpha = 0.5f;
    hero()->get<jianyin2>()->js = 1;
    fighter_of(hero())->f_jc = 0.3f;

    zhuye::cz_battle();
    // The tick matters: a fade still switched on would get its turn here and could move the alpha
    // away from 1 again.
    ticks(1);
    EXPECT_EQ(fading->alpha(), 1.0f) << "a fade in progress stops";
    EXPECT_EQ(fading->get<jianyin2>()->js, -1);
    EXPECT_EQ(fighter_of(fading)->p_shuxing.hp, "20.0");
    EXPECT_EQ(fading->images()[2]->scale().x, 1.0f);
    EXPECT_EQ(hero()->alpha(), 1.0f);
    EXPECT_EQ(hero()->get<jianyin2>()->js, -1) << "a fresh character does not keep fading";
    EXPECT_FLOAT_EQ(fighter_of(hero())->f_jc, 0.3f) << "the timer carries into the next fight";
}

TEST_F(LayOut, DirectorLaysOutOnceWhenASideHasFaded) {
    // Before any fight, and while a fight enters, the check does nothing.
    zhuye::bat_guancha();
    EXPECT_TRUE(globe::battle_sz.empty());
    cmd("click but[24]");
    // A lay-out sets the cards back to full alpha, so an alpha that stays 0 after the check proves
    // that no new fight was laid out.
    for (Node* e : enemies()) e->edit_group()->alpha = 0;
    zhuye::bat_guancha();
    EXPECT_EQ(enemies()[0]->alpha(), 0.0f) << "not while entering";
    enter();

    // Five of six gone: the fight goes on.
    for (size_t k = 0; k < 5; ++k) enemies()[k]->edit_group()->alpha = 0;
    // Hardly visible is not gone: with 0.01 left on the last card the side still stands, and the
    // fight must go on.
    enemies()[5]->edit_group()->alpha = 0.01f;
    zhuye::bat_guancha();
    EXPECT_TRUE(globe::battle_bool);
    EXPECT_EQ(enemies()[0]->alpha(), 0.0f);

    // The character and the last monster both gone before one check: one new fight.
    enemies()[5]->edit_group()->alpha = 0;
    hero()->edit_group()->alpha = 0;
    // The count is taken before the check because a lay-out starts one slide. Had each fallen side
    // laid out a fight of its own, the count would rise by two.
    size_t tweens = host->active_tweens();
    zhuye::bat_guancha();
    EXPECT_FALSE(globe::battle_bool);
    EXPECT_EQ(host->active_tweens(), tweens + 1) << "exactly one entry slide";
    for (Node* e : enemies()) EXPECT_EQ(e->alpha(), 1.0f);
    EXPECT_EQ(hero()->alpha(), 1.0f);
}

TEST_F(LayOut, DirectorRunsEveryFifthTick) {
    cmd("click but[24]");
    enter();
    // Line the counter up with a check, then make the enemy side vanish.
    while (zhuye::bat_int != 4) ticks(1);
    for (Node* e : enemies()) e->edit_group()->alpha = 0;
    // The counter stands at 4, so this single tick is the one that checks. The new fight is still
    // entering, which is why battle_bool is false while the cards are visible again.
    ticks(1);
    EXPECT_FALSE(globe::battle_bool) << "the fifth tick laid out the next fight";
    EXPECT_EQ(enemies()[0]->alpha(), 1.0f);
}

}  // namespace
