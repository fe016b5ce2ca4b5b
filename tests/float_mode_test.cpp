// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The 飘字 switch: all numbers, only critical hits, killing blows and rewards, or only the
// rewards; pressed in turn and kept in the choices file across starts.
#include "battle/battle.h"
#include "battle/card.h"
#include "battle/lanes.h"
#include "battle/victory.h"
#include "game_fixture.h"
#include "layout/unslotted_controls.h"
#include "save_fixtures.h"
#include "state/fight_number.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/prefs.h"
#include "state/slots.h"

namespace fz::test {

namespace {
// Boots the game with a chosen 飘字 mode and checks which numbers end up visible, both in a real
// fight and for single numbers raised by hand. The fixture's fight() samples the screen after each
// tick and gathers what was shown, so a test can compare modes by count and by content. The choice
// is held in two places that have to agree: the running layout, which a press changes, and the
// choices file, which the next boot() reads. The table test instead sets the mode on the stacks
// directly and listens on the RewardLanes::shown hook, which tells it the entry each number was
// put in.
class FloatMode : public GameTest {
  protected:
    // Read from the layout on each call rather than kept, so that after a second boot() a caller
    // gets the button of the layout that is up now.
    ui::Node* switch_button() { return layout.extras->comforts->floating_button; }
    std::string caption() { return switch_button()->labels().at(0)->text(); }

    // Plays a late-game fight; counts what floated on the cards and in the reward column,
    // and every card number that the mode should not have shown.
    struct Seen {
        // Both counts grow once per visible entry per tick, so a number that stays opaque for 20
        // ticks adds 20. They measure how much is on screen and can be compared between runs, but
        // they are not the number of hits.
        int on_cards = 0, rewards = 0;
        std::vector<std::string> wrong;
    };
    // The mode passed in does not set anything: it only says what to hold the screen to, so the
    // game must already be running in it. Numbers on the hero and on the monster row are judged
    // against the mode, while the reward anchors are only counted.
    Seen fight(layout::FloatMode mode, int n) {
        Seen seen;
        std::vector<ui::Node*> cards = {zhuye::arry_but[+but::hero]};
        for (ui::Node* c : zhuye::arry_image[+image::monster_row]->buttons()) cards.push_back(c);
        std::vector<ui::Node*> reward_anchors = {zhuye::arry_image[+image::reward_anchor],
                                                 layout.extras->lanes.drops};
        for (ui::Node* l : layout.extras->lanes.weapons) reward_anchors.push_back(l);
        cmd("click but[24]");
        for (int t = 0; t < n; ++t) {
            ticks(1);
            for (ui::Node* card : cards)
                for (auto& e : card_anchor(card)->children()) {
                    // Entries are pooled and stay as children when idle, so being a child does not
                    // mean being visible. Only a full alpha of 1 counts as shown.
                    if (e->alpha() != 1.0f) continue;
                    ++seen.on_cards;
                    const std::string& text = e->text();
                    // The hp is read when the number is seen, not when it was raised. Every number
                    // still opaque on a card whose hp is 0 or less therefore passes as a killing
                    // blow in brief.
                    bool killing = to_f(card_fighter(card)->p_shuxing.hp) <= 0;
                    bool critical = text.find("暴击") != std::string::npos;
                    // In none, each visible card number is wrong. In brief it is wrong only if it
                    // is neither critical nor on a fallen card. In all, nothing is.
                    if (mode == layout::FloatMode::none ||
                        (mode == layout::FloatMode::brief && !critical && !killing))
                        seen.wrong.push_back(text);
                }
            for (ui::Node* a : reward_anchors)
                for (auto& e : a->children()) seen.rewards += e->alpha() == 1.0f;
        }
        return seen;
    }
};
}  // namespace

TEST_F(FloatMode, TheSwitchGoesRoundAndIsKept) {
    boot();
    EXPECT_EQ(caption(), "飘字:全部");
    const char* captions[] = {"飘字:精简", "飘字:关", "飘字:全部"};
    const char* kept[] = {"brief", "none", "all"};
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(host->press(switch_button()));
        EXPECT_EQ(caption(), captions[k]);
        // The file is read back after each press, so the choice must be written at once and not at
        // exit.
        EXPECT_EQ(Prefs::load(dir.path).floating, kept[k]);
    }
    // The loop ended on all, which is also what a file without the key reads as. One more press
    // moves to brief, so the caption after boot() can come only from the saved choice.
    host->press(switch_button());
    boot();
    EXPECT_EQ(caption(), "飘字:精简") << "the next start comes up as it was left";
}

TEST_F(FloatMode, EachModeShowsWhatItSays) {
    int all_on_cards = 0;
    // The order matters: all runs first, because brief is compared with the count it leaves in
    // all_on_cards.
    for (auto mode : {layout::FloatMode::all, layout::FloatMode::brief, layout::FloatMode::none}) {
        SCOPED_TRACE(layout::float_mode_word(mode));
        // The first boot() gives a running game in which the record can be made and saved. The
        // choices file is then written, and the second boot() starts with both.
        boot();
        make_late_game_record("29");
        globe::save();
        Prefs p;
        p.floating = layout::float_mode_word(mode);
        write_file(dir.path + "/" + Prefs::file_name, p.to_text());
        boot();
        ASSERT_EQ(layout.extras->comforts->floating, mode);
        Seen seen = fight(mode, 1500);
        EXPECT_TRUE(seen.wrong.empty())
            << seen.wrong.size() << " shown, first: " << (seen.wrong.empty() ? "" : seen.wrong[0]);
        EXPECT_GT(seen.rewards, 0) << "rewards show in every mode";
        if (mode == layout::FloatMode::all) {
            all_on_cards = seen.on_cards;
        }
        if (mode == layout::FloatMode::brief) {
            EXPECT_GT(seen.on_cards, 0) << "critical hits and killing blows still show";
            EXPECT_LT(seen.on_cards, all_on_cards);
        }
        if (mode == layout::FloatMode::none) {
            EXPECT_EQ(seen.on_cards, 0);
        }
    }
}

// What the stacks keep and how large they set it, by the number's kind and value and its
// card's fighter, on the screen's own cards.
TEST_F(FloatMode, TheStacksWeighTheNumberNotItsWords) {
    boot();
    layout::NumberStacks& stacks = *layout.extras->stacks;
    ui::Node* hero = zhuye::arry_but[+but::hero];
    ui::Node* on_hero = card_anchor(hero);
    ui::Node* rewards = zhuye::arry_image[+image::reward_anchor];
    shuxing_obj& record = card_fighter(hero)->p_shuxing;
    // The share is a twentieth of the full hp: 1000 / 20 = 50.
    record.maxhp = "1000";  // below 50 a number is set small
    ui::Node* last = nullptr;
    auto place = RewardLanes::shown;
    // The wrapper notes the entry and then passes it to the hook that was there before. Without
    // that call nothing would be dropped or sized, and the checks on alpha and font size would say
    // nothing about the stacks.
    RewardLanes::shown = [&last, place](ui::Node* e) {
        last = e;
        place(e);
    };

    using M = layout::FloatMode;
    using K = NumberKind;
    // The value 0 for gone is a marker in the size column, not a font size: such a case is checked
    // by alpha alone.
    constexpr float big = layout::kNumberSize, small = layout::kSmallNumberSize, gone = 0;
    struct Case {
        const char* id;
        M mode;
        FightNumber n;
        bool reward_column, fallen;
        float size;  // gone: dropped
    };
    // The fractions sit on either side of two limits. Against the share of 50, 49.96 is written
    // 50.0 and set large, while 49.94 is written 49.9 and set small. In brief, 0.6 rounds to a
    // whole point and shows, while 0.1 and 0.04 round to 0 and are dropped, even for a critical
    // hit or a killing blow.
    const Case cases[] = {
        {"a critical hit shows in brief", M::brief, {K::critical, 100, {}}, false, false, big},
        {"a small critical hit is set small", M::brief, {K::critical, 10, {}}, false, false, small},
        {"plain damage on a standing card is left out in brief",
         M::brief,
         {K::damage, 100, {}},
         false,
         false,
         gone},
        {"the killing blow shows in brief", M::brief, {K::damage, 100, {}}, false, true, big},
        {"true damage on a fallen card shows in brief",
         M::brief,
         {K::true_damage, 10, {}},
         false,
         true,
         small},
        {"reflection is left out in brief, even on a fallen attacker",
         M::brief,
         {K::reflection, 500, {}},
         false,
         true,
         gone},
        {"life steal is left out in brief", M::brief, {K::life_steal, 100, {}}, false, false, gone},
        {"reflection shows in all", M::all, {K::reflection, 500, {}}, false, false, big},
        {"a critical hit written -0.1 is left out in brief",
         M::brief,
         {K::critical, 0.1f, {}},
         false,
         false,
         gone},
        {"a killing blow written -0.0 is left out in brief",
         M::brief,
         {K::damage, 0.04f, {}},
         false,
         true,
         gone},
        {"a critical hit written -0.6 shows in brief: a whole point on the card",
         M::brief,
         {K::critical, 0.6f, {}},
         false,
         false,
         small},
        {"a critical hit written -0.1 shows in all",
         M::all,
         {K::critical, 0.1f, {}},
         false,
         false,
         small},
        {"reflection written -0 shows in all",
         M::all,
         {K::reflection, 0.2f, {}},
         false,
         false,
         small},
        {"damage written as the share is large",
         M::all,
         {K::damage, 49.96f, {}},
         false,
         false,
         big},
        {"damage written below the share is small",
         M::all,
         {K::damage, 49.94f, {}},
         false,
         false,
         small},
        {"none leaves out a critical hit", M::none, {K::critical, 100, {}}, false, false, gone},
        {"gold shows in none, small", M::none, {K::gold, 3, {}}, true, false, small},
        {"experience shows in brief, small",
         M::brief,
         {K::experience, 300, {}},
         true,
         false,
         small},
        {"a weapon's count on the character's card is a reward",
         M::none,
         {K::weapon_kill, 1, "泣血"},
         false,
         false,
         small},
        {"the full-map notice on the character's card is a reward",
         M::brief,
         {K::drops_full, 0, {}},
         false,
         false,
         small},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        stacks.mode = c.mode;
        record.hp = c.fallen ? "0" : "1000";
        // Cleared for each case, so that an entry left from the case before cannot pass for this
        // one if the hook is not called.
        last = nullptr;
        battle::sh_hp(c.n, c.reward_column ? rewards : on_hero, 0, 0, kWhite, 0);
        ASSERT_TRUE(last);
        EXPECT_EQ(last->text(), number_text(c.n));
        if (c.size == gone) {
            // A dropped number still got its entry and its text; it is only made transparent.
            EXPECT_EQ(last->alpha(), 0.0f) << "dropped";
        } else {
            EXPECT_EQ(last->alpha(), 1.0f) << "kept";
            EXPECT_EQ(last->label()->font_size, c.size);
        }
    }

    // Words that say otherwise change nothing: the number it carries decides.
    stacks.mode = M::brief;
    record.hp = "0";
    battle::sh_hp({K::damage, 100, {}}, on_hero, 0, 0, kWhite, 0);
    ui::Node* e = last;
    // Alpha is put back to 1 before each direct call, so the result comes from that call and not
    // from what the entry was before.
    e->edit_group()->alpha = 1;
    e->get<ShownNumber>()->number = {K::reflection, 100, {}};
    e->set_text("-100.0暴击");
    stacks.shown(e);
    EXPECT_EQ(e->alpha(), 0.0f) << "a reflection, whatever it reads";
    e->edit_group()->alpha = 1;
    e->get<ShownNumber>()->number = {K::critical, 10, {}};
    // The value 10 lies below the share of 50 while the text reads 100, so a size taken from the
    // words would come out large.
    e->set_text("-100反弹");
    stacks.shown(e);
    EXPECT_EQ(e->alpha(), 1.0f) << "a critical hit, whatever it reads";
    EXPECT_EQ(e->label()->font_size, small) << "sized by its value, not its words";
}

TEST(FloatModeChoice, AnOlderFileReadsAndWritesAsItWas) {
    Prefs p = Prefs::from_text("{\n  \"sound\": false,\n  \"fullscreen\": true\n}\n");
    EXPECT_EQ(p.floating, "all");
    // The key is left out while the mode is all, so a file written before the switch existed comes
    // back byte for byte.
    EXPECT_EQ(p.to_text(), "{\n  \"sound\": false,\n  \"fullscreen\": true\n}\n");
    p.floating = "none";
    EXPECT_EQ(Prefs::from_text(p.to_text()).floating, "none");
    // One unknown word and one value of the wrong type: both fall back to all, and each is
    // reported once in dropped.
    for (const char* text : {"{\"floating\": \"some\"}", "{\"floating\": 1}"}) {
        std::vector<std::string> dropped;
        EXPECT_EQ(Prefs::from_text(text, &dropped).floating, "all") << text;
        EXPECT_EQ(dropped.size(), 1u) << text;
    }
}

}  // namespace fz::test
