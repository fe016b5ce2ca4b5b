// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the screen adds for the player: the danger of the maps around and of a boss, the
// defeat mark, the sound and full-screen switches kept across starts, Esc, the press of
// list entries and the hints of empty places.
#include <algorithm>

#include "battle/battle.h"
#include "battle/lanes.h"
#include "front/hit_test.h"
#include "game_fixture.h"
#include "gear/wupin.h"
#include "gear/zhuangbei.h"
#include "layout/player_switches.h"
#include "layout/unslotted_controls.h"
#include "save_fixtures.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/prefs.h"
#include "state/slots.h"

namespace fz::test {

namespace {
class ScreenComforts : public GameTest {
  protected:
    layout::ScreenExtras& x() { return *layout.extras; }
    std::string level_under(int dir) {
        return x().neighbour_levels.at(static_cast<size_t>(dir))->text();
    }
};
}  // namespace

TEST_F(ScreenComforts, MapButtonsAndTheBossPanelTellHowStrongTheFoesAre) {
    boot();
    // On the first map only the way north is open: level-5 monsters, stronger than a new
    // character, so the level shows in the warning colour.
    EXPECT_EQ(cmd("text but[5]/text[0]"), "\"涿郡桃林\"") << "the first label keeps the name";
    EXPECT_EQ(level_under(0), "Lv 5.0");
    ui::Color warn = x().neighbour_levels[0]->label()->color;
    cmd("click but[24]");
    cmd("click but[5]");
    EXPECT_EQ(level_under(0), "Lv 10.0") << "redrawn with the move, not a tick later";
    EXPECT_EQ(level_under(1), "Lv 1.0");
    EXPECT_NE(x().neighbour_levels[1]->label()->color, warn) << "level 1 is no danger";

    // From map 3 the way east leads to the boss 妖道张角: his strength is on the panel.
    juse().ditu_in = "3";
    cmd("click but[5]");
    cmd("click but[6]");
    EXPECT_EQ(level_under(3), "首领 Lv 50.0");
    EXPECT_EQ(x().neighbour_levels[3]->label()->color, warn) << "he fells a new character";
    cmd("click but[8]");
    ASSERT_EQ(cmd("alpha but[19]"), "1");
    EXPECT_EQ(cmd("text but[19]/text[0]"), "\"妖道张角\"");
    EXPECT_EQ(x().boss_stats->text(), "Lv 50.0   血量:1000.0   攻击:200.0");
    // The same numbers as the fight itself.
    cmd("click but[20]");
    ticks(30);
    EXPECT_EQ(cmd("text but[21]/text[2]"), "\"Lv 50.0\"");
    EXPECT_EQ(cmd("text but[21]/text[0]").substr(0, 8), "\"1000.0/");
    // Standing on the boss's map, the way back west leads to level-15 monsters.
    EXPECT_EQ(level_under(2), "Lv 15.0");
    EXPECT_EQ(x().neighbour_levels[2]->label()->color, warn);

    // The warning follows strength, not the level alone: a late-game character fears
    // nothing on the last ordinary maps, but the bosses beside them still beat it.
    make_late_game_record("29");
    globe::save();
    boot();
    EXPECT_EQ(level_under(0), "Lv 545.0");
    EXPECT_NE(x().neighbour_levels[0]->label()->color, warn);
    EXPECT_EQ(level_under(3), "首领 Lv 5000.0");
    EXPECT_EQ(x().neighbour_levels[3]->label()->color, warn);
}

// The danger colour is worked out again after every change of the character's strength the
// game makes, by the next tick, without a press on a map button.
TEST_F(ScreenComforts, TheDangerFollowsEveryChangeOfStrengthByTheNextTick) {
    auto warned = [&] { return x().neighbour_levels[0]->label()->color; };
    auto use_item = [](int wid, int count) {
        wupin::add_wp(wid, count);
        wupin::wupin_dis();
        auto at = std::find(wupin::wp_list.begin(), wupin::wp_list.end(), wid);
        ASSERT_NE(at, wupin::wp_list.end());
        wupin::wupin_xq(static_cast<int>(at - wupin::wp_list.begin()));
        wupin::wupin_sy();
    };
    boot();
    cmd("click but[24]");
    ticks(1);
    // A new character on the first map: the level-5 monsters north beat it.
    const ui::Color warn = warned();
    ASSERT_EQ(level_under(0), "Lv 5.0");

    // A piece gained, then sold.
    ASSERT_TRUE(zhuangbei::add_zb("4"));  // 吞虹剑: attack, defence and hit points
    ticks(1);
    EXPECT_NE(warned(), warn) << "the piece gained";
    zhuangbei::zhuangbei_xq(1);
    zhuangbei::zhuangbei_cs();
    ASSERT_EQ(globe::cundang_data.zhuangbei_sz.size(), 1u);
    ticks(1);
    EXPECT_EQ(warned(), warn) << "the piece sold";

    // Fruit eaten.
    use_item(2, 300);  // attack
    use_item(3, 300);  // hit points
    ticks(1);
    EXPECT_NE(warned(), warn) << "the fruit eaten";
}

TEST_F(ScreenComforts, TheDangerFollowsALevelWonInAFightByTheNextTick) {
    auto warned = [&] { return x().neighbour_levels[0]->label()->color; };
    boot();
    cmd("click but[24]");
    ticks(1);
    const ui::Color warn = warned();
    // The record is set up here behind the game's back, one victory short of level 61; the
    // level the victory adds is what tells the screen.
    juse().level = "60";
    juse().jy = f1(to_f(jy_threshold(60)) - 1);
    for (int t = 0; t < 5000 && juse().level == "60"; ++t) ticks(1);
    ASSERT_EQ(juse().level, "61") << "no victory came";
    ticks(1);
    EXPECT_NE(warned(), warn) << "the level won";
}

TEST_F(ScreenComforts, ALostFightShowsTheDefeatMarkOnTheCharacterForAWhile) {
    boot();
    juse().ditu_in = "5";  // level-25 monsters against a new character
    cmd("click but[24]");
    ui::Node* mark = x().defeat_mark;
    EXPECT_EQ(mark->group()->alpha, 0);
    int shown_at = -1;
    for (int t = 0; t < 3000 && shown_at < 0; ++t) {
        ticks(1);
        if (mark->group()->alpha == 1) shown_at = t;
    }
    ASSERT_GE(shown_at, 0) << "the character never lost";
    EXPECT_EQ(mark->labels().at(0)->text(), "战败");
    // Over the character's card, and not faded with it.
    Node* hero = zhuye::arry_but[+but::hero];
    EXPECT_EQ(mark->pos().x, hero->pos().x);
    EXPECT_EQ(mark->parent(), hero->parent());
    ticks(layout::kDefeatTicks / 2);
    EXPECT_EQ(mark->group()->alpha, 1) << "still up while the next fight comes in";
    ticks(layout::kDefeatTicks / 2 + 1);
    EXPECT_EQ(mark->group()->alpha, 0) << "gone after a while";
    EXPECT_FALSE(mark->group()->interactable) << "it never stands in a press's way";
}

TEST_F(ScreenComforts, TheSwitchesShowTheirStateAndAreKeptAcrossStarts) {
    boot();
    layout::ComfortSwitches& c = *x().comforts;
    auto caption = [](ui::Node* b) { return b->labels().at(0)->text(); };
    EXPECT_EQ(caption(c.sound_button), "音效:开");
    EXPECT_EQ(caption(c.fullscreen_button), "全屏:关");
    bool applied_sound = true, applied_full = false;
    c.apply_sound = [&](bool on) { applied_sound = on; };
    c.apply_fullscreen = [&](bool on) { applied_full = on; };
    // A press as the window's pointer gives it.
    ASSERT_TRUE(host->press(c.sound_button));
    EXPECT_EQ(caption(c.sound_button), "音效:关");
    EXPECT_FALSE(applied_sound);
    c.toggle_fullscreen();  // what F11 does
    EXPECT_EQ(caption(c.fullscreen_button), "全屏:开");
    EXPECT_TRUE(applied_full);
    Prefs kept = Prefs::load(dir.path);
    EXPECT_FALSE(kept.sound);
    EXPECT_TRUE(kept.fullscreen);

    // The next start shows them as they were left, and keeps the file's other choices.
    Prefs p = kept;
    p.offline_progress = false;
    write_file(dir.path + "/" + Prefs::file_name, p.to_text());
    boot();
    EXPECT_EQ(caption(x().comforts->sound_button), "音效:关");
    EXPECT_EQ(caption(x().comforts->fullscreen_button), "全屏:开");
    x().comforts->toggle_sound();
    EXPECT_EQ(Prefs::load(dir.path).offline_progress, std::optional<bool>(false));

    // --mute is for one start: the switch shows the sound off, the kept choice stays on.
    settings.mute = true;
    boot();
    EXPECT_EQ(caption(x().comforts->sound_button), "音效:关");
    EXPECT_TRUE(Prefs::load(dir.path).sound);
    // A press of another switch keeps that one alone, not the start's silence.
    x().comforts->toggle_fullscreen();
    EXPECT_FALSE(Prefs::load(dir.path).fullscreen);
    EXPECT_TRUE(Prefs::load(dir.path).sound);
}

TEST_F(ScreenComforts, EscClosesTheTopmostPanelAndNothingElse) {
    boot();
    // The opening panel is no panel to close: Esc does not start the game.
    EXPECT_FALSE(layout::close_topmost_panel(*host));
    EXPECT_EQ(cmd("alpha but[25]"), "1");
    cmd("click but[24]");
    EXPECT_FALSE(layout::close_topmost_panel(*host)) << "nothing open";
    int played = audio().clicks;

    // An offer's detail over the shop: the detail goes first, then the shop.
    cmd("click but[14]");
    ticks(1);
    cmd("click box[3]/button[0]");
    ASSERT_EQ(cmd("alpha but[15]"), "1");
    EXPECT_TRUE(layout::close_topmost_panel(*host));
    EXPECT_EQ(cmd("alpha but[15]"), "0");
    EXPECT_EQ(cmd("alpha but[12]"), "1");
    EXPECT_TRUE(layout::close_topmost_panel(*host));
    EXPECT_EQ(cmd("alpha but[12]"), "0");
    EXPECT_GT(audio().clicks, played) << "closed as a press would";

    // The help closes by its own button; the stage message leads to the resume cover.
    cmd("click but[27]");
    EXPECT_TRUE(layout::close_topmost_panel(*host));
    EXPECT_EQ(cmd("alpha but[29]"), "0");
    globe::CanvasGroup_Transform_dis(zhuye::arry_image[+image::stage_message], 1);
    globe::battle_bool = false;
    EXPECT_TRUE(layout::close_topmost_panel(*host));
    EXPECT_EQ(cmd("alpha image[5]"), "0");
    EXPECT_EQ(cmd("alpha but[31]"), "1");
    EXPECT_TRUE(layout::close_topmost_panel(*host));
    EXPECT_EQ(cmd("alpha but[31]"), "0");
    EXPECT_TRUE(globe::battle_bool);
}

TEST_F(ScreenComforts, EmptyPlacesSayWhatGoesThereAndListEntriesPress) {
    boot();
    cmd("click but[24]");
    ticks(1);
    // A new character holds one piece and no items yet.
    EXPECT_FALSE(x().empty_slots[0]->active_in_hierarchy());
    for (size_t k = 1; k < 6; ++k) {
        EXPECT_TRUE(x().empty_slots[k]->active_in_hierarchy()) << k;
        EXPECT_EQ(x().empty_slots[k]->text(), "空");
    }
    EXPECT_TRUE(x().empty_items->active_in_hierarchy());
    EXPECT_NE(x().empty_items->text().find("暂无物品"), std::string::npos);
    wupin::add_wp(0, 5);
    wupin::wupin_dis();
    ticks(1);
    EXPECT_FALSE(x().empty_items->active_in_hierarchy());

    // An item entry sinks under the pointer and comes back up, also after the list was
    // redrawn (which deactivates and reactivates every entry).
    for (int round = 0; round < 2; ++round) {
        ui::Node* entry = zhuye::funqin_sz[+box::item_list]->buttons().at(0);
        float ex = zhuye::funqin_sz[+box::item_list]->parent()->pos().x +
                   zhuye::funqin_sz[+box::item_list]->pos().x + entry->pos().x;
        float ey = zhuye::funqin_sz[+box::item_list]->parent()->pos().y +
                   zhuye::funqin_sz[+box::item_list]->pos().y + entry->pos().y;
        front::Pointer p;
        p.down(host->root(), ex, ey);
        ASSERT_EQ(p.pressed(), entry);
        EXPECT_LT(entry->scale().x, 1.0f);
        EXPECT_TRUE(p.up(*host, host->root(), ex, ey));
        EXPECT_EQ(entry->scale().x, 1.0f);
        cmd("click but[10]");  // close the item's detail
        wupin::wupin_dis();
        ticks(1);
    }
}

TEST_F(ScreenComforts, TheRewardLanesGoWithTheScreen) {
    boot();
    ASSERT_NE(RewardLanes::drops, nullptr);
    ASSERT_NE(RewardLanes::weapons[3], nullptr);
    console.reset();
    host.reset();
    // A battle run on a board of its own after this must not reach a screen that is gone.
    EXPECT_EQ(RewardLanes::drops, nullptr);
    for (Node* w : RewardLanes::weapons) EXPECT_EQ(w, nullptr);
}

}  // namespace fz::test
