// The 飘字 switch: all numbers, only critical hits, killing blows and rewards, or only the
// rewards; pressed in turn and kept in the choices file across starts.
#include "battle/battle.h"
#include "battle/card.h"
#include "game_fixture.h"
#include "layout/layout_extras.h"
#include "save_fixtures.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/prefs.h"
#include "state/slots.h"

namespace fz::test {

namespace {
class FloatMode : public GameTest {
  protected:
    ui::Node* switch_button() { return layout.extras->comforts->floating_button; }
    std::string caption() { return switch_button()->labels().at(0)->text(); }

    // Plays a late-game fight; counts what floated on the cards and in the reward column,
    // and every card number that the mode should not have shown.
    struct Seen {
        int on_cards = 0, rewards = 0;
        std::vector<std::string> wrong;
    };
    Seen fight(layout::FloatMode mode, int n) {
        Seen seen;
        std::vector<ui::Node*> cards = {layout.arry_but[+but::hero]};
        for (ui::Node* c : layout.arry_image[+image::monster_row]->buttons()) cards.push_back(c);
        std::vector<ui::Node*> reward_anchors = {layout.arry_image[+image::reward_anchor],
                                                 layout.extras->lanes.drops};
        for (ui::Node* l : layout.extras->lanes.weapons) reward_anchors.push_back(l);
        cmd("click but[24]");
        for (int t = 0; t < n; ++t) {
            ticks(1);
            for (ui::Node* card : cards)
                for (auto& e : card_anchor(card)->children()) {
                    if (e->alpha() != 1.0f) continue;
                    ++seen.on_cards;
                    const std::string& text = e->text();
                    bool killing = to_f(card_fighter(card)->p_shuxing.hp) <= 0;
                    bool critical = text.find("暴击") != std::string::npos;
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
        EXPECT_EQ(Prefs::load(dir.path).floating, kept[k]);
    }
    host->press(switch_button());
    boot();
    EXPECT_EQ(caption(), "飘字:精简") << "the next start comes up as it was left";
}

TEST_F(FloatMode, EachModeShowsWhatItSays) {
    int all_on_cards = 0;
    for (auto mode : {layout::FloatMode::all, layout::FloatMode::brief, layout::FloatMode::none}) {
        SCOPED_TRACE(layout::float_mode_word(mode));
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

TEST(FloatModeChoice, AnOlderFileReadsAndWritesAsItWas) {
    Prefs p = Prefs::from_text("{\n  \"sound\": false,\n  \"fullscreen\": true\n}\n");
    EXPECT_EQ(p.floating, "all");
    EXPECT_EQ(p.to_text(), "{\n  \"sound\": false,\n  \"fullscreen\": true\n}\n");
    p.floating = "none";
    EXPECT_EQ(Prefs::from_text(p.to_text()).floating, "none");
    for (const char* text : {"{\"floating\": \"some\"}", "{\"floating\": 1}"}) {
        std::vector<std::string> dropped;
        EXPECT_EQ(Prefs::from_text(text, &dropped).floating, "all") << text;
        EXPECT_EQ(dropped.size(), 1u) << text;
    }
}

}  // namespace fz::test
