// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game by keyboard alone, headless: the ring walks the topmost panel's buttons in reading
// order, Enter presses, the arrows travel, letters open the panels, a panel opened puts the
// ring on its first button and closing it gives the ring back.
#include "layout/keyboard.h"

#include <nlohmann/json.hpp>

#include "game_fixture.h"
#include "layout/layout_kit.h"
#include "layout/settings_panel.h"
#include "layout/unslotted_controls.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/slots.h"
#include "state/tables/ditu_table.h"
#include "world/ditu.h"

namespace fz::test {

namespace {
using layout::Key;

class Keys : public GameTest {
  protected:
    std::unique_ptr<layout::Keyboard> keys;
    void start() {
        boot();
        keys = std::make_unique<layout::Keyboard>(*host, layout);
    }
    void TearDown() override {
        keys.reset();
        GameTest::TearDown();
    }
    bool key(Key k, char c = 0) {
        bool done = keys->press(k, c);
        ticks(1);
        return done;
    }
    // The ring stands on the focused button, where the button is drawn, a little larger.
    void expect_ring_on(ui::Node* b) {
        ASSERT_EQ(keys->focused(), b)
            << (keys->focused() ? keys->focused()->name : "none") << " instead of " << b->name;
        ASSERT_TRUE(keys->ring()->active_self());
        EXPECT_GT(keys->ring()->w(), b->w());
        EXPECT_GT(keys->ring()->h(), b->h());
        // The ring hangs off the root: the button's place is its parents' places and scales.
        float x = 0, y = 0;
        for (const ui::Node* n = b; n && n->parent(); n = n->parent()) {
            float sx = 1, sy = 1;
            for (const ui::Node* p = n->parent(); p && p->parent(); p = p->parent()) {
                sx *= p->scale().x;
                sy *= p->scale().y;
            }
            x += sx * n->pos().x;
            y += sy * n->pos().y;
        }
        EXPECT_NEAR(keys->ring()->pos().x, x, 1e-3) << b->name;
        EXPECT_NEAR(keys->ring()->pos().y, y, 1e-3) << b->name;
    }
};
}  // namespace

TEST_F(Keys, EnterStartsTabWalksInReadingOrderAndArrowsTravel) {
    start();
    EXPECT_EQ(keys->order(), std::vector<ui::Node*>{zhuye::arry_but[+but::start]});
    EXPECT_TRUE(key(Key::enter)) << "the opening's one button needs no Tab";
    EXPECT_EQ(zhuye::arry_but[+but::opening]->alpha(), 0);

    // Reading order: from the top row down, each row from the left.
    auto order = keys->order();
    ASSERT_GE(order.size(), 12u);
    EXPECT_EQ(order.front(), layout.extras->settings->open) << "the top bar's first key";
    const auto at = [&](ui::Node* n) {
        return std::find(order.begin(), order.end(), n) - order.begin();
    };
    const auto& B = zhuye::arry_but;
    EXPECT_LT(at(layout.offline.stats_open), at(B[+but::map_north]));
    EXPECT_LT(at(B[+but::map_north]), at(B[+but::open_shop]));
    EXPECT_LT(at(B[+but::open_shop]), at(B[+but::open_forge]));
    EXPECT_EQ(order.back(), B[+but::open_help]);
    EXPECT_EQ(at(B[+but::map_south]), static_cast<long>(order.size())) << "no map to the south";
    EXPECT_EQ(at(B[+but::map_here]), static_cast<long>(order.size())) << "a key that does nothing";
    // The screen the opening left starts with the ring on its first key.
    expect_ring_on(order[0]);
    key(Key::tab);
    expect_ring_on(order[1]);
    key(Key::back_tab);
    key(Key::back_tab);
    expect_ring_on(order.back());  // Shift+Tab wraps round

    // Up is north: map 1.
    EXPECT_TRUE(key(Key::up));
    EXPECT_EQ(juse().ditu_in, "1");
    EXPECT_TRUE(key(Key::down));
    EXPECT_EQ(juse().ditu_in, "0");
    EXPECT_FALSE(key(Key::left)) << "nothing west of the start";
}

// A row of the reading order is the keys whose middles lie within a third of the first
// key's height of its own middle, and never less than 16 units: keys a little out of line
// read left to right, a key lower than that reads after.
namespace {
struct RowCase {
    const char* what;
    float h;      // both keys' height
    float lower;  // how far the left key's middle lies under the right one's
    bool same_row;
};
void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.what;
}
class KeyRows : public Keys, public ::testing::WithParamInterface<RowCase> {};
}  // namespace

TEST_P(KeyRows, KeysOutOfLineShareARowWithinItsBand) {
    const RowCase& c = GetParam();
    start();
    ASSERT_TRUE(key(Key::enter));
    ui::Node* layer = layout::kit::node(&host->root(), "rows_layer", 0, 0, 1080, 1920);
    layer->edit_group() = ui::PanelGroup{1, true, true};
    auto key_at = [&](const char* name, float x, float y) {
        ui::Node* b =
            layout::kit::image(layer, name, x, y, 200, c.h, ui::Color{1, 1, 1, 1}, ui::Shape::rect);
        b->button = ui::Button{};
        b->button->on_click.push_back([] {});
        return b;
    };
    ui::Node* right = key_at("right", 200, 0);
    ui::Node* left = key_at("left", -200, -c.lower);
    const std::vector<ui::Node*> reading =
        c.same_row ? std::vector<ui::Node*>{left, right} : std::vector<ui::Node*>{right, left};
    EXPECT_EQ(keys->order(), reading);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyRows,
                         ::testing::Values(RowCase{"low_key_within_the_least_band", 30, 12, true},
                                           RowCase{"low_key_past_the_least_band", 30, 17, false},
                                           RowCase{"tall_key_within_its_third", 90, 25, true},
                                           RowCase{"tall_key_past_its_third", 90, 35, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Keys, AShopPurchaseAForgeAttemptAndTheSettingsByKeysAlone) {
    start();
    key(Key::enter);
    globe::cundang_data.wp_sz[0] = "1000";
    const auto bag_before = globe::cundang_data.zhuangbei_sz;
    ui::Node* before = keys->focused();

    // S: the shop, the ring on its first offer; Enter: its detail, the ring on 购买.
    EXPECT_TRUE(key(Key::letter, 's'));
    EXPECT_EQ(zhuye::arry_but[+but::shop]->alpha(), 1);
    ui::Node* first_offer = keys->order().front();
    expect_ring_on(first_offer);
    EXPECT_TRUE(key(Key::enter));
    expect_ring_on(zhuye::arry_but[+but::buy]);
    EXPECT_TRUE(key(Key::enter));
    EXPECT_NE(globe::cundang_data.zhuangbei_sz, bag_before) << "铁剑 bought";
    EXPECT_EQ(globe::cundang_data.wp_sz[0], "900");
    // Esc closes the detail: the ring is back on the offer; again: the shop closes.
    EXPECT_TRUE(key(Key::escape));
    expect_ring_on(first_offer);
    EXPECT_TRUE(key(Key::escape));
    EXPECT_EQ(zhuye::arry_but[+but::shop]->alpha(), 0);
    EXPECT_EQ(keys->focused(), before) << "where it was before S";

    // F: the forge; the first recipe refuses (no full set yet) and says so.
    EXPECT_TRUE(key(Key::letter, 'f'));
    ui::Node* recipe = keys->order().front();
    EXPECT_EQ(recipe, zhuye::arry_but[+but::forge]->buttons().at(1));
    EXPECT_TRUE(key(Key::enter));
    auto seen = nlohmann::json::parse(cmd("messages"));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), "合成失败,金币不足!");
    EXPECT_TRUE(key(Key::escape));

    // Tab to the top bar's 设置 and Enter; in the panel the arrows move the ring.
    for (size_t i = 0; i < 40 && keys->focused() != layout.extras->settings->open; ++i)
        key(Key::tab);
    expect_ring_on(layout.extras->settings->open);
    EXPECT_TRUE(key(Key::enter));
    auto& panel = *layout.extras->settings;
    EXPECT_EQ(panel.panel->alpha(), 1);
    expect_ring_on(panel.rows[0].keys[0]);
    key(Key::down);
    expect_ring_on(panel.rows[1].keys[0]);
    EXPECT_TRUE(key(Key::enter));
    EXPECT_EQ(panel.rows[1].value->text(), "90%");
    EXPECT_TRUE(key(Key::escape));
    expect_ring_on(panel.open);

    // The other letters: T, A, H, O each open their panel, Esc closes it.
    for (char c : {'t', 'a', 'h', 'o'}) {
        EXPECT_TRUE(key(Key::letter, c)) << c;
        EXPECT_NE(keys->top_layer(), host->root().children().front().get()) << c;
        EXPECT_NE(keys->focused(), nullptr) << c;
        EXPECT_TRUE(key(Key::escape)) << c;
        EXPECT_EQ(keys->top_layer(), host->root().children().front().get()) << c;
    }
    EXPECT_FALSE(key(Key::letter, 'q'));
}

// Before any key, Shift+Tab goes round backwards from the start: to the last button.
TEST_F(Keys, TheFirstShiftTabTakesTheLastButtonAndTheFirstTabTheFirst) {
    start();
    host->press(zhuye::arry_but[+but::start]);
    ticks(1);
    ASSERT_EQ(keys->focused(), nullptr) << "the mouse started the game";
    const auto order = keys->order();
    ASSERT_GE(order.size(), 2u);
    key(Key::back_tab);
    expect_ring_on(order.back());
    // A keyboard new to the screen, the same with Tab.
    keys = std::make_unique<layout::Keyboard>(*host, layout);
    key(Key::tab);
    expect_ring_on(order.front());
}

TEST_F(Keys, TheRingLetsGoOfAButtonThatGoesAndFollowsAPanelTheMouseOpened) {
    start();
    key(Key::enter);
    key(Key::tab);
    ASSERT_NE(keys->focused(), nullptr);
    // The mouse opens the help: the ring goes to its first button; closed, it comes back.
    ui::Node* was = keys->focused();
    host->press(zhuye::arry_but[+but::open_help]);
    ticks(1);
    ASSERT_EQ(keys->top_layer(), zhuye::arry_but[+but::help]);
    expect_ring_on(keys->order().front());
    host->press(zhuye::arry_but[+but::close_help]);
    ticks(1);
    expect_ring_on(was);
}

// Until a key is pressed, a panel the mouse opened shows no ring, and the first Tab takes its
// first button; over it, a letter opens nothing (the main screen's letters are the main
// screen's).
TEST_F(Keys, APanelTheMouseOpenedWaitsForTabAndTakesNoLetter) {
    start();
    ui::Node* screen = host->root().children().front().get();
    host->press(zhuye::arry_but[+but::start]);
    for (int i = 0; i < 500 && keys->top_layer() != screen; ++i) ticks(1);
    ASSERT_EQ(keys->top_layer(), screen) << "the opening went";
    EXPECT_EQ(keys->focused(), nullptr);
    host->press(zhuye::arry_but[+but::open_help]);
    ticks(1);
    ASSERT_EQ(keys->top_layer(), zhuye::arry_but[+but::help]);
    EXPECT_EQ(keys->focused(), nullptr);
    EXPECT_FALSE(keys->ring()->active_self());
    // The first Tab there takes its first button, as on the screen.
    ASSERT_GE(keys->order().size(), 2u);
    key(Key::tab);
    expect_ring_on(keys->order().front());
    EXPECT_FALSE(key(Key::letter, 's'));
    EXPECT_EQ(keys->top_layer(), zhuye::arry_but[+but::help]);
    EXPECT_EQ(zhuye::arry_but[+but::shop]->alpha(), 0);
}

// A layer with no key on it takes Tab and Shift+Tab without a ring.
TEST_F(Keys, ALayerWithoutKeysTakesTabWithoutARing) {
    start();
    ASSERT_TRUE(key(Key::enter));
    ui::Node* bare = layout::kit::node(&host->root(), "bare_layer", 0, 0, 1080, 1920);
    bare->edit_group() = ui::PanelGroup{1, true, true};
    ASSERT_EQ(keys->top_layer(), bare);
    for (Key k : {Key::tab, Key::back_tab}) {
        EXPECT_TRUE(key(k));
        EXPECT_EQ(keys->focused(), nullptr);
        EXPECT_FALSE(keys->ring()->active_self());
    }
}

// On the main screen each arrow takes the map it points to; the first Enter of a keyboard
// new to a screen of many keys shows the ring on the first and presses nothing.
TEST_F(Keys, EachArrowTakesItsOwnWayAndTheFirstEnterShowsTheRing) {
    start();
    ASSERT_TRUE(key(Key::enter));
    ui::Node* screen = host->root().children().front().get();
    for (int i = 0; i < 500 && keys->top_layer() != screen; ++i) ticks(1);
    // A map with an ordinary map to its west and to its east.
    auto ordinary = [](int m) { return m >= 0 && !kDituTable[static_cast<size_t>(m)].boss(); };
    int map = -1;
    for (size_t m = 0; m < kDituTable.size() && map < 0; ++m) {
        const auto& n = kDituTable[m].id_sz;
        if (ordinary(static_cast<int>(m)) && ordinary(n[2]) && ordinary(n[3]))
            map = static_cast<int>(m);
    }
    ASSERT_GE(map, 0);
    const auto& around = kDituTable[static_cast<size_t>(map)].id_sz;
    juse().ditu_in = itext(map);
    ditu::ditu_dis();
    ticks(1);
    EXPECT_TRUE(key(Key::left));
    EXPECT_EQ(juse().ditu_in, itext(around[2])) << "west";
    EXPECT_TRUE(key(Key::right));
    EXPECT_TRUE(key(Key::right));
    EXPECT_EQ(juse().ditu_in, itext(around[3])) << "east";

    keys = std::make_unique<layout::Keyboard>(*host, layout);
    ASSERT_GE(keys->order().size(), 2u);
    const std::string at = juse().ditu_in;
    EXPECT_TRUE(key(Key::enter));
    expect_ring_on(keys->order().front());
    EXPECT_EQ(keys->top_layer(), screen) << "nothing opened";
    EXPECT_EQ(juse().ditu_in, at);
}

}  // namespace fz::test
