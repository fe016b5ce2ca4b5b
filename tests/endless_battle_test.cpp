// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The endless fight of a new game, played through the console: kills, gold, the first
// level, fresh lay-outs, saves on disk, and a long run whose scene stops growing.
#include <functional>

#include "battle/battle.h"
#include "battle/lanes.h"
#include "game_fixture.h"
#include "platform/ui.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/save_store.h"
#include "state/slots.h"

using namespace fz;
using namespace fz::test;

namespace {

class EndlessBattle : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        boot();
    }
    std::string monster_hp(int k) {
        return cmd("text image[1]/button[" + std::to_string(k) + "]/text[0]");
    }
    float monster_alpha(int k) {
        return to_f(cmd("alpha image[1]/button[" + std::to_string(k) + "]"));
    }
    int gold() { return to_i(globe::cundang_data.wp_sz.at(0)); }
    dang stored() { return JsonSaveLoadModule::LoadData("cundang.json").value(); }
};

TEST_F(EndlessBattle, NewGameFightsWinsAndLevelsUp) {
    EXPECT_EQ(cmd("text image[0]/text[2]"), "\"经验:0/5\"");
    ASSERT_EQ(cmd("click but[24]"), "ok");
    ticks(25);
    ASSERT_TRUE(globe::battle_bool);
    EXPECT_EQ(monster_hp(0), "\"20.0/20.0\"");

    // The character hits the first monster once a second.
    ticks(60);
    EXPECT_EQ(monster_hp(0), "\"18/20\"");

    int kills = 0, last_gold = gold(), layouts_after_wipe = 0;
    bool level_two_seen = false, all_faded = false;
    for (int t = 0; t < 12000 && (layouts_after_wipe == 0 || !level_two_seen); ++t) {
        ticks(1);
        if (gold() != last_gold) {
            ++kills;
            EXPECT_EQ(gold(), last_gold + 1) << "one gold per kill on map 0";
            last_gold = gold();
            EXPECT_EQ(stored().wp_sz.at(0), std::to_string(gold())) << "saved after each victory";
            if (kills == 5) {
                EXPECT_EQ(juse().level, "2");
                EXPECT_EQ(juse().jy, "0.0");
                EXPECT_EQ(cmd("text image[0]/text[2]"), "\"经验:0.0/10\"");
                EXPECT_EQ(stored().juese().level, "2");
                level_two_seen = true;
            }
        }
        bool faded = true;
        for (int k = 0; k < 6; ++k) faded = faded && monster_alpha(k) <= 0;
        if (faded) all_faded = true;
        if (all_faded && monster_alpha(0) == 1.0f) {
            // A new fight: every monster is back at full hit points.
            ++layouts_after_wipe;
            for (int k = 0; k < 6; ++k) EXPECT_EQ(monster_hp(k), "\"20.0/20.0\"");
            EXPECT_EQ(cmd("text but[0]/text[2]"), "\"Lv " + juse().level + "\"");
        }
    }
    EXPECT_TRUE(level_two_seen);
    EXPECT_GE(kills, 6);
    EXPECT_EQ(layouts_after_wipe, 1);
    EXPECT_GT(dynamic_cast<platform::SilentAudio&>(host->audio()).attacks, 0);
}

// A long headless run stays steady: the scene grows only by pool entries, and a pool takes
// a new entry only when every entry it has is in use, so each pool ends exactly as large as
// the most entries ever in use at once. (The bench runs a new game for much longer.)
TEST_F(EndlessBattle, LongRunGrowsOnlyItsPools) {
    struct Pool {
        Node* parent;
        bool by_alpha;  // in use = fully opaque; else in use = active
        size_t most = 0;
    };
    std::vector<Pool> pools;
    for (Node* card : zhuye::arry_image[+image::monster_row]->buttons())
        pools.push_back({card->images().at(9), true});
    pools.push_back({zhuye::arry_but[+but::hero]->images().at(9), true});
    pools.push_back({zhuye::arry_image[+image::reward_anchor], true});
    pools.push_back({zhuye::funqin_sz[+box::messages], true});
    pools.push_back({zhuye::funqin_sz[+box::item_list], false});
    // An entry counts with everything under it (a message holds its backing and its edge).
    std::function<int64_t(Node&)> subtree = [&](Node& c) {
        int64_t k = 1;
        for (auto& g : c.children()) k += subtree(*g);
        return k;
    };
    auto pooled = [&] {
        int64_t n = 0;
        for (auto& p : pools) {
            size_t used = 0;
            for (auto& c : p.parent->children()) {
                n += subtree(*c);
                used += p.by_alpha ? c->alpha() == 1.0f : c->active_self();
            }
            p.most = std::max(p.most, used);
        }
        return n;
    };

    // The screen may end a number early at the look after the tick it came in: the most in use
    // at once is counted as each number is shown too.
    auto place = RewardLanes::shown;
    RewardLanes::shown = [&pooled, place](Node* entry) {
        pooled();
        if (place) place(entry);
    };
    cmd("click but[24]");
    ticks(2000);
    const int64_t fixed = ui::live_nodes() - pooled();
    const std::string level_then = juse().level;
    for (int t = 0; t < 30000; ++t) {
        ticks(1);
        pooled();
    }
    EXPECT_EQ(ui::live_nodes() - pooled(), fixed) << "nothing but the pools grew";
    for (auto& p : pools) EXPECT_EQ(p.parent->children().size(), p.most) << p.parent->name;
    EXPECT_NE(juse().level, level_then) << "the fights went on all the while";
    // Everything but the clock, which moves without saving, is on disk.
    dang on_disk = stored();
    on_disk.tt = globe::cundang_data.tt;
    EXPECT_EQ(on_disk, globe::cundang_data);
}

}  // namespace
