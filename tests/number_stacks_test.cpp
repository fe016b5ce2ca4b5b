// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the stacks of a fight's numbers keep from one look to the next (where each card stands
// and what it keeps clear, the banners' fences, the reward anchors' frames, the numbers'
// measures) is what working it all out anew gives: the same fights, played twice from the
// same record and seed, once as the game plays them and once with the stacks forgetting all
// they keep before every look, show every number at the same place on every tick, bit for
// bit.
#include "layout/number_stacks.h"

#include <cstring>
#include <vector>

#include "game_fixture.h"
#include "save_fixtures.h"
#include "state/globe.h"
#include "state/panel_children.h"

namespace fz::test {
namespace {

struct Fight {
    const char* id;
    const char* late_map;  // null: a new game's first fights
    int ticks;
};

// Lunges, fades, victories with their banners and rewards, new lay-outs, a boss alone.
constexpr Fight kFights[] = {
    {"a new game's fights", nullptr, 1500},
    {"a late-game fight", "29", 1200},
    {"the boss 赵云", "33", 1000},
};

class KeptStacks : public GameTest {
  protected:
    // Every floating entry of the stacks after each tick's look: its place, size and shade.
    struct Trace {
        std::vector<uint32_t> bits;
        int shown = 0;  // numbers shown over the whole run
    };

    Trace play(const Fight& f, bool forgetting) {
        TempDir fresh;  // the same new record for both runs
        settings.data_dir = fresh.path;
        boot();
        if (f.late_map) {
            make_late_game_record(f.late_map);
            globe::save();
            boot();
        }
        EXPECT_EQ(cmd("click but[24]"), "ok");
        layout::NumberStacks* stacks = layout::NumberStacks::live;
        EXPECT_NE(stacks, nullptr);
        Trace t;
        if (!stacks) return t;
        auto note = [&t](float v) {
            uint32_t b;
            std::memcpy(&b, &v, sizeof b);
            t.bits.push_back(b);
        };
        for (int i = 0; i < f.ticks; ++i) {
            host->tick();
            if (forgetting) stacks->forget();
            host->look();
            std::vector<ui::Node*> anchors = stacks->reward_anchors;
            for (ui::Node* card : stacks->cards)
                anchors.push_back(image_of(card, card_image::anchor));
            for (ui::Node* a : anchors) {
                if (!a) continue;
                for (auto& e : a->children()) {
                    note(e->pos().x);
                    note(e->pos().y);
                    note(e->alpha());
                    note(e->label() ? e->label()->font_size : 0);
                    if (e->alpha() == 1.0f) ++t.shown;
                }
            }
        }
        console.reset();
        host.reset();
        return t;
    }
};

TEST_F(KeptStacks, PlaceEveryNumberAsWorkingItOutAnew) {
    for (const Fight& f : kFights) {
        SCOPED_TRACE(f.id);
        const Trace kept = play(f, false);
        const Trace anew = play(f, true);
        EXPECT_GT(kept.shown, 100) << "too few numbers shown to compare";
        EXPECT_EQ(kept.shown, anew.shown);
        ASSERT_EQ(kept.bits.size(), anew.bits.size());
        for (size_t i = 0; i < kept.bits.size(); ++i)
            ASSERT_EQ(kept.bits[i], anew.bits[i]) << "value " << i << " of the trace";
    }
}

}  // namespace
}  // namespace fz::test
