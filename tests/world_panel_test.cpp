// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The world view: the maps where the table lays them, the maps won (kept in the record's
// lixian key), the bosses beaten, the current map, the neighbours' reckonings, and travel by
// pressing a neighbour.
#include "layout/world_panel.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/front.h"
#include "game_fixture.h"
#include "layout/unslotted_controls.h"
#include "screen/zhuye.h"
#include "state/dang.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/slots.h"
#include "world/ditu.h"

using namespace fz;
using namespace fz::test;

namespace {

class World : public GameTest {
  protected:
    void start() {
        boot();
        cmd("click but[" + std::to_string(+but::start) + "]");
    }
    std::string word(int map) { return layout::world_word(map); }
    // Writes the screen where FZ_SHOT_DIR asks for it (for looking at by hand).
    void shot(const std::string& name) {
        if (const char* d = std::getenv("FZ_SHOT_DIR"))
            front::write_screenshot(*host, std::string(d) + "/" + name, settings);
    }
};

// Every map has an entry on the card, between the hint line over the list and the legend
// under it, none over another; the list reads as the road goes from the first map, each
// entry after a neighbour's, and a boss off the road straight after the map it hangs from.
TEST_F(World, ListsEveryMapInTheOrderOfTheRoad) {
    start();
    const auto& rows = ditu::ditu_gouzao_sz;
    Node* card = layout::world_tile(0)->parent();
    auto child = [&](const std::string& name) -> Node* {
        for (const auto& c : card->children())
            if (c->name == name) return c.get();
        return nullptr;
    };
    Node* hint = child("world_hint");
    Node* legend = child("world_key_here");
    ASSERT_TRUE(hint && legend);
    ASSERT_NE(layout::world_tile(kDituLast), nullptr);
    EXPECT_EQ(layout::world_tile(kDituCount), nullptr);
    for (size_t i = 0; i < rows.size(); ++i) {
        Node* t = layout::world_tile(static_cast<int>(i));
        SCOPED_TRACE(rows[i].name);
        EXPECT_LE(std::abs(t->pos().x) + t->w() / 2, card->w() / 2);
        EXPECT_LT(t->pos().y + t->h() / 2, hint->pos().y - hint->h() / 2);
        EXPECT_GT(t->pos().y - t->h() / 2, legend->pos().y + legend->h() / 2);
        // Its number and its name, as the map label numbers it.
        EXPECT_EQ(t->labels().at(0)->text(), std::to_string(i + 1));
        EXPECT_EQ(t->labels().at(1)->text(), rows[i].name);
        for (size_t j = i + 1; j < rows.size(); ++j) {
            Node* u = layout::world_tile(static_cast<int>(j));
            EXPECT_TRUE(std::abs(t->pos().x - u->pos().x) >= t->w() ||
                        std::abs(t->pos().y - u->pos().y) >= t->h())
                << "over " << rows[j].name;
        }
    }
    // Read down the columns, left to right.
    std::vector<int> order(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) order[i] = static_cast<int>(i);
    std::sort(order.begin(), order.end(), [](int a, int b) {
        Node* p = layout::world_tile(a);
        Node* q = layout::world_tile(b);
        if (p->pos().x != q->pos().x) return p->pos().x < q->pos().x;
        return p->pos().y > q->pos().y;
    });
    EXPECT_EQ(order.front(), 0);
    auto next_to = [&](int a, int b) {
        for (int t : rows[static_cast<size_t>(a)].id_sz)
            if (t == b) return true;
        return false;
    };
    for (size_t n = 1; n < order.size(); ++n) {
        SCOPED_TRACE(rows[static_cast<size_t>(order[n])].name);
        bool after_a_neighbour = false;
        for (size_t m = 0; m < n; ++m) after_a_neighbour |= next_to(order[m], order[n]);
        EXPECT_TRUE(after_a_neighbour);
        int ways = 0;
        for (int t : rows[static_cast<size_t>(order[n])].id_sz) ways += t >= 0;
        if (ways == 1 && order[n] != 0) {
            // Straight after its map, or after another dead end off the same map.
            size_t m = n - 1;
            auto dead_end = [&](int map) {
                int w = 0;
                for (int t : rows[static_cast<size_t>(map)].id_sz) w += t >= 0;
                return w == 1;
            };
            while (m > 0 && dead_end(order[m]) && !next_to(order[m], order[n])) --m;
            EXPECT_TRUE(next_to(order[m], order[n])) << "a dead end after its map";
        }
    }
}

TEST_F(World, ShowsWhereTheHeroStandsWhatItWonAndTheNeighboursReckoning) {
    start();
    juse().level = "40";
    globe::cundang_data.zhuangbei_sz = {
        {"0", "25", "铁剑", "0"}, {"1", "25", "头盔", "0"}, {"2", "25", "铠甲", "0"}};
    juse().ditu_in = "3";
    ditu::ditu_dis();
    note_won_map(globe::cundang_data.away(), 2);
    note_won_map(globe::cundang_data.away(), 31);
    ASSERT_TRUE(platform::host().press(layout::world_open_key()));
    EXPECT_EQ(layout::world_panel()->alpha(), 1);
    EXPECT_EQ(word(3), "当前");
    EXPECT_EQ(word(2), "能赢") << "the way back";
    layout::show_reckon_marks(layout.extras->reckon);
    // As the east key's mark says it, the level it needs included.
    EXPECT_EQ(word(30), layout.extras->reckon.neighbours[3]->labels().at(0)->text());
    EXPECT_FALSE(word(30).empty());
    EXPECT_EQ(word(31), "") << "a beaten boss that is no neighbour";
    EXPECT_EQ(word(33), "首领");
    int bosses = 0;
    for (const ditu_gouzao& r : ditu::ditu_gouzao_sz) bosses += r.boss();
    EXPECT_EQ(layout::world_panel()->labels().at(1)->text(),
              "当前位置:襄阳水道   已打赢地图 1/" + std::to_string(kDituCount - bosses) +
                  "   已击败首领 1/" + std::to_string(bosses));
    shot("world.png");
}

// Pressing a neighbour travels there as its direction key does; a map farther off does
// nothing.
TEST_F(World, PressingANeighbourTravels) {
    start();
    juse().ditu_in = "3";
    ditu::ditu_dis();
    ASSERT_TRUE(platform::host().press(layout::world_open_key()));
    ASSERT_TRUE(platform::host().press(layout::world_tile(9)));
    EXPECT_EQ(juse().ditu_in, "3");
    ASSERT_TRUE(platform::host().press(layout::world_tile(4)));
    EXPECT_EQ(juse().ditu_in, "4");
    EXPECT_EQ(layout::world_panel()->alpha(), 0) << "closed on the way";
    EXPECT_NE(cmd("text text[1]").find("ID:5"), std::string::npos) << "the map label follows";
    // A boss neighbour opens its panel, as the key would.
    juse().ditu_in = "3";
    ditu::ditu_dis();
    ASSERT_TRUE(platform::host().press(layout::world_open_key()));
    ASSERT_TRUE(platform::host().press(layout::world_tile(30)));
    EXPECT_EQ(juse().ditu_in, "3");
    EXPECT_EQ(cmd("alpha but[" + std::to_string(+but::boss_panel) + "]"), "1");
}

// The maps won live in the record's lixian key, bit i for map i, only once there is one;
// older records read and write back as they were.
TEST(WonMaps, KeptInLixianOnlyWhenThere) {
    TimeAndTotals x;
    EXPECT_FALSE(to_json(x).contains("won_maps"));
    note_won_map(x, 5);
    note_won_map(x, 2);
    note_won_map(x, 5);
    note_won_map(x, kDituCount);  // no such map
    EXPECT_EQ(x.won_maps, (1 << 5) | (1 << 2));
    EXPECT_TRUE(won_map(x, 2));
    EXPECT_FALSE(won_map(x, 3));
    auto j = to_json(x);
    EXPECT_EQ(j["won_maps"], 36);
    EXPECT_EQ(lixian_from_json(j)->won_maps, x.won_maps);
    // Beyond the table's maps it reads as none.
    j["won_maps"] = int64_t{1} << kDituCount;
    EXPECT_EQ(lixian_from_json(j)->won_maps, 0);
    note_won_map(x, kDituLast);
    EXPECT_TRUE(won_map(*lixian_from_json(to_json(x)), kDituLast));
}

}  // namespace
