// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every panel a player opens, as `boxes` reports it: at the small and the large screen, at
// both text sizes, in a new game and a late one. On the open panel no two texts overlap,
// every text keeps to the smallest panel or row under its middle (the screen, for a text on
// a panel's shade), and none is under 14 pixels on the small screen. One read of the screen
// per panel: the panel is looked at as it stands once opened, not tick after tick.
//
// The screen does not hold all of that yet. The cases it fails today are listed below with
// the faults they show; a listed case that shows other faults, or none, fails the test as an
// unlisted case with faults does: mending a panel is deleting its row here.
#include <SDL.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "boxes.h"
#include "front/canvas.h"
#include "front/viewport.h"
#include "game_fixture.h"
#include "gear/shangdian.h"
#include "layout/layout.h"
#include "layout/settings_panel.h"
#include "layout/unslotted_controls.h"
#include "layout/world_panel.h"
#include "save_fixtures.h"
#include "state/globe.h"
#include "state/slots.h"
#include "world/ditu.h"

namespace fz::test {

namespace {

struct Look {
    int w, h;
    bool large;  // text size 大
    bool late;   // a late game's record, else a new game's
    std::string name() const {
        return std::to_string(w) + "x" + std::to_string(h) + (large ? " large" : " standard") +
               (late ? " late" : " new");
    }
};

// What is wrong with a panel, by kind: the table below names the kinds a case shows.
enum Fault { overlap = 1, leaves = 2, small = 4 };

std::string kinds_of(int faults) {
    std::string s;
    for (auto [bit, word] : {std::pair{overlap, "overlap"}, {leaves, "leaves"}, {small, "small"}})
        if (faults & bit) s += s.empty() ? word : std::string(" | ") + word;
    return s.empty() ? "none" : s;
}

// The cases that fail today, none at present: "panel size text game", the kinds of fault
// they show and one that shows each. A panel that breaks the measure on purpose (while it
// is re-laid) is listed here, and the walk fails once it passes again.
struct Known {
    const char* name;
    int faults;
    const char* why;
};
const std::vector<Known> kKnown = {};

class PanelWalk : public GameTest {
  public:
    // The panels' openers below drive the game through these.
    using GameTest::cmd;
    using GameTest::host;
    using GameTest::layout;
    using GameTest::ticks;

    // Starts the game the case looks at, up to the opening panel.
    void prepare(const Look& look) {
        settings.screen_w = look.w;
        settings.screen_h = look.h;
        boot();
        if (look.late) {
            make_late_game_record();
            globe::save();
            boot();
        }
        if (look.large) layout.extras->comforts->set_large_text(true);
    }

    void start() {
        ASSERT_EQ(cmd("click but[24]"), "ok");
        ticks(5);
    }

    // Stands the character next to a boss and turns towards it.
    void face_a_boss(const std::string& map) {
        juse().ditu_in = map;
        ditu::ditu_dis();
        const auto& row = ditu::ditu_gouzao_sz.at(static_cast<size_t>(std::stoi(map)));
        for (size_t k = 0; k < 4; ++k) {
            int t = row.id_sz[k];
            if (t < 0 || std::stoi(ditu::ditu_gouzao_sz[static_cast<size_t>(t)].gw_nandu) >= 0)
                continue;
            EXPECT_EQ(cmd("click but[" + std::to_string(+but::map_north + k) + "]"), "ok");
            return;
        }
        ADD_FAILURE() << "no boss beside map " << map;
    }

    // Plays an hour away strong enough to fell the first stage's last boss at once.
    void beat_the_stage_boss() {
        juse().ditu_in = "34";
        globe::cundang_data.add_sx = {"2000000", "2000000", "0"};
        start();
        cmd("away 3600");
    }

    // The root's layer that holds `n`.
    ui::Node* layer_of(ui::Node* n) {
        while (n && n->parent() && n->parent() != &host->root()) n = n->parent();
        return n;
    }

    // `boxes` with only `layer` on the screen: what the open panel shows, and nothing of the
    // layers under or over it.
    std::vector<Box> boxes_of(ui::Node* layer) {
        std::vector<std::pair<ui::Node*, std::optional<ui::PanelGroup>>> kept;
        for (auto& c : host->root().children()) {
            if (c.get() == layer) continue;
            kept.emplace_back(c.get(), c->group());
            auto& g = c->edit_group();
            if (!g) g = ui::PanelGroup{};
            g->alpha = 0;
        }
        std::string reply = cmd("boxes");
        for (auto& [n, g] : kept) n->edit_group() = g;
        return parse_boxes(reply);
    }

    // The faults of the open panel, by kind, with a line for each.
    int measure(ui::Node* layer, std::vector<std::string>& lines) {
        const std::vector<Box> boxes = boxes_of(layer);
        std::vector<const Box*> texts, panels;
        for (const Box& b : boxes) {
            if (b.kind == "panel") panels.push_back(&b);
            if (b.is_text() && b.text->find_first_not_of(' ') != std::string::npos)
                texts.push_back(&b);
        }
        int found = 0;
        auto fault = [&](Fault f, const std::string& line) {
            found |= f;
            lines.push_back(line);
        };
        const Box screen{"screen",
                         {},
                         {},
                         0,
                         0,
                         static_cast<float>(settings.screen_w),
                         static_cast<float>(settings.screen_h)};
        for (size_t i = 0; i < texts.size(); ++i)
            for (size_t j = i + 1; j < texts.size(); ++j)
                if (texts[i]->overlaps(*texts[j]))
                    fault(overlap, texts[i]->str() + " overlaps " + texts[j]->str());
        for (const Box* t : texts) {
            const Box* home = &screen;
            for (const Box* p : panels)
                if (p->holds_centre_of(*t) && (home == &screen || p->area() < home->area()))
                    home = p;
            if (!t->inside(*home)) fault(leaves, t->str() + " leaves " + home->str());
            if (settings.screen_w <= 540 && t->px < 14)
                fault(small, t->str() + " is drawn at " + std::to_string(t->px) + " px");
        }
        if (texts.empty()) fault(leaves, "the panel shows no text at all");
        return found;
    }
};

struct Panel {
    const char* name;
    bool in_a_new_game;  // a new game has no item and no piece to look at
    // Opens it and gives a control on it.
    std::function<ui::Node*(PanelWalk&)> open;
};

const Panel kPanels[] = {
    {"opening", true, [](PanelWalk&) { return zhuye::arry_but[+but::opening]; }},
    {"shop", true,
     [](PanelWalk& t) {
         t.start();
         t.cmd("key S");
         return zhuye::arry_but[+but::shop];
     }},
    {"forge", true,
     [](PanelWalk& t) {
         t.start();
         t.cmd("key F");
         return zhuye::arry_but[+but::forge];
     }},
    {"item detail", false,
     [](PanelWalk& t) {
         t.start();
         t.cmd("click box[1]/button[0]");
         return zhuye::arry_but[+but::item_detail];
     }},
    {"bag detail", false,
     [](PanelWalk& t) {
         t.start();
         t.cmd("click image[3]/button[0]");
         return zhuye::arry_but[+but::gear_detail];
     }},
    {"world view", true,
     [](PanelWalk& t) {
         t.start();
         t.cmd("key W");
         return layout::world_panel();
     }},
    {"settings", true,
     [](PanelWalk& t) {
         t.start();
         t.cmd("key O");
         return t.layout.extras->settings->panel;
     }},
    {"achievements", true,
     [](PanelWalk& t) {
         t.start();
         t.cmd("key A");
         return t.layout.chengjiu.panel;
     }},
    {"statistics", true,
     [](PanelWalk& t) {
         t.start();
         t.cmd("key T");
         return t.layout.offline.stats;
     }},
    {"help", true,
     [](PanelWalk& t) {
         t.start();
         t.cmd("key H");
         return zhuye::arry_but[+but::help];
     }},
    {"boss panel", true,
     [](PanelWalk& t) {
         t.start();
         t.face_a_boss(globe::cundang_data.zhuangbei_sz.empty() ? "3" : "29");
         return zhuye::arry_but[+but::boss_panel];
     }},
    {"stage message", true,
     [](PanelWalk& t) {
         t.beat_the_stage_boss();
         t.host->press(t.layout.offline.summary_close);  // it waits behind the summary
         return zhuye::arry_image[+image::stage_message];
     }},
    {"time-away summary", true,
     [](PanelWalk& t) {
         t.start();
         t.cmd("away 600");
         return t.layout.offline.summary;
     }},
};

class PanelBoxes : public PanelWalk, public ::testing::WithParamInterface<Look> {};

TEST_P(PanelBoxes, EveryPanelHoldsItsTexts) {
    const Look look = GetParam();
    std::map<std::string, const Known*> known;
    for (const Known& k : kKnown) known[k.name] = &k;
    std::string report;
    for (const Panel& p : kPanels) {
        if (!look.late && !p.in_a_new_game) continue;
        const std::string name = std::string(p.name) + " " + look.name();
        prepare(look);
        ui::Node* on = p.open(*this);
        ticks(2);
        ASSERT_NE(on, nullptr) << name;
        ASSERT_EQ(on->alpha(), 1.0f) << name << ": the panel did not open";
        std::vector<std::string> lines;
        const int found = measure(layer_of(on), lines);
        auto k = known.find(name);
        const int listed = k == known.end() ? 0 : k->second->faults;
        if (found == listed) continue;
        report +=
            "  {\"" + name + "\", " + kinds_of(found) + "},  // listed: " + kinds_of(listed) + "\n";
        for (size_t i = 0; i < lines.size() && i < 6; ++i) report += "      " + lines[i] + "\n";
    }
    EXPECT_TRUE(report.empty()) << "panels that show other faults than the table says:\n" << report;
}

const Look kLooks[] = {{540, 960, false, false},   {540, 960, false, true},
                       {540, 960, true, false},    {540, 960, true, true},
                       {1080, 1920, false, false}, {1080, 1920, false, true},
                       {1080, 1920, true, false},  {1080, 1920, true, true}};

// A row that names no case the walk runs would never be checked.
TEST(PanelBoxesTable, NamesOnlyCasesTheWalkRuns) {
    std::set<std::string> cases;
    for (const Look& look : kLooks)
        for (const Panel& p : kPanels)
            if (look.late || p.in_a_new_game) cases.insert(std::string(p.name) + " " + look.name());
    std::set<std::string> seen;
    for (const Known& k : kKnown) {
        EXPECT_TRUE(cases.count(k.name)) << k.name;
        EXPECT_TRUE(seen.insert(k.name).second) << k.name << " is listed twice";
        EXPECT_NE(k.faults, 0) << k.name;
    }
}

// What `boxes` does not list, the pictures drawn beside the texts: the shop's padlock and
// coin, and the forge's dark band, which holds what a recipe lacks and nothing else.
class PanelPictures : public PanelBoxes {
  public:
    // Where the window draws a node, in the pixels `boxes` speaks in.
    Box drawn(const ui::Node* n) const {
        float x = 0, y = 0, sx = 1, sy = 1;
        std::vector<const ui::Node*> chain;
        for (const ui::Node* p = n; p; p = p->parent()) chain.push_back(p);
        for (size_t i = chain.size(); i-- > 0;) {
            x += chain[i]->pos().x * sx;
            y += chain[i]->pos().y * sy;
            sx *= chain[i]->scale().x;
            sy *= chain[i]->scale().y;
        }
        const front::Viewport v = front::Viewport::fit(settings.screen_w, settings.screen_h);
        const float hw = n->w() * std::abs(sx) / 2, hh = n->h() * std::abs(sy) / 2;
        Box b{"picture", {}, {}, v.px(x - hw), v.py(y + hh), v.px(x + hw), v.py(y - hh)};
        return b;
    }

    // The texts on the open layer, each with its node.
    std::vector<std::pair<Box, const ui::Node*>> texts_of(ui::Node* layer) {
        std::vector<std::pair<Box, const ui::Node*>> out;
        for (const Box& b : boxes_of(layer))
            if (b.is_text() && !b.text->empty() && b.path)
                out.emplace_back(b, console->resolve(*b.path));
        return out;
    }
};

TEST_P(PanelPictures, NoTextUnderThePadlockOrTheCoin) {
    const Look look = GetParam();
    prepare(look);
    start();
    ASSERT_EQ(cmd("key S"), "ok");
    ticks(2);
    const auto texts = texts_of(layer_of(zhuye::arry_but[+but::shop]));
    int locks = 0;
    for (const ui::Node* offer : shangdian::shangdian_button_sz) {
        for (const auto& c : offer->children()) {
            const bool lock = c->name == "offer_template_lock" && c->active_self();
            if (!lock && c->name != "offer_coin") continue;
            locks += lock;
            std::vector<const ui::Node*> parts{c.get()};
            for (const auto& p : c->children()) parts.push_back(p.get());
            for (const ui::Node* part : parts) {
                if (!part->image()) continue;
                const Box at = drawn(part);
                for (const auto& [t, n] : texts)
                    EXPECT_FALSE(t.overlaps(at)) << t.str() << " under " << part->name << " "
                                                 << at.str() << " at " << look.name();
            }
        }
    }
    // The three 极品 offers, until the stage boss falls.
    EXPECT_EQ(locks, look.late ? 0 : 3);
}

TEST_P(PanelPictures, WhatARecipeLacksKeepsToItsBand) {
    const Look look = GetParam();
    prepare(look);
    start();
    ASSERT_EQ(cmd("key F"), "ok");
    ticks(2);
    ui::Node* forge = zhuye::arry_but[+but::forge];
    const auto texts = texts_of(layer_of(forge));
    auto recipes = forge->buttons();
    ASSERT_EQ(recipes.size(), 13u);
    for (size_t k = 1; k < recipes.size(); ++k) {
        const ui::Node* band = nullptr;
        for (const auto& c : recipes[k]->children())
            if (c->name.starts_with("recipe_band")) band = c.get();
        ASSERT_NE(band, nullptr) << k;
        const Box at = drawn(band);
        int lacks = 0;
        for (const auto& [t, n] : texts) {
            if (n->parent() != recipes[k]) continue;
            if (n->name.starts_with("recipe_status")) {
                ++lacks;
                EXPECT_TRUE(t.inside(at))
                    << t.str() << " leaves its band " << at.str() << " at " << look.name();
            } else {
                EXPECT_FALSE(t.overlaps(at))
                    << t.str() << " runs into the band " << at.str() << " at " << look.name();
            }
        }
        EXPECT_EQ(lacks, 1) << "recipe " << k - 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, PanelPictures, ::testing::ValuesIn(kLooks), [](const auto& info) {
    std::string n = info.param.name();
    std::replace(n.begin(), n.end(), ' ', '_');
    return n;
});

INSTANTIATE_TEST_SUITE_P(Looks, PanelBoxes, ::testing::ValuesIn(kLooks), [](const auto& info) {
    std::string n = info.param.name();
    std::replace(n.begin(), n.end(), ' ', '_');
    return n;
});

}  // namespace
}  // namespace fz::test

namespace fz::test {

namespace {
SDL_Color pixel_at(SDL_Surface* s, float x, float y) {
    int px = std::clamp(static_cast<int>(x), 0, s->w - 1);
    int py = std::clamp(static_cast<int>(y), 0, s->h - 1);
    Uint32 p = static_cast<Uint32*>(s->pixels)[py * (s->pitch / 4) + px];
    SDL_Color c;
    SDL_GetRGBA(p, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

int distance(SDL_Color a, ui::Color b) {
    auto d = [](Uint8 v, float w) { return std::abs(static_cast<int>(v) - std::lround(w * 255)); };
    return static_cast<int>(std::max({d(a.r, b.r), d(a.g, b.g), d(a.b, b.b)}));
}

// Some pixel of the box is drawn in (nearly) the colour.
bool inked(SDL_Surface* s, const Box& b, ui::Color c) {
    for (float y = b.y0; y < b.y1; ++y)
        for (float x = b.x0; x < b.x1; ++x)
            if (distance(pixel_at(s, x, y), c) <= 24) return true;
    return false;
}
}  // namespace

// The shade over the whole screen is no panel, and a key counts as one only for the texts it
// carries: on the main screen and on panels of keys with a face (the shop), of keys that are
// their caption alone (the world view's 关闭) and of rows (the achievements).
TEST_F(PanelWalk, AKeyIsAPanelForTheTextsItCarries) {
    for (const char* open : {"", "key S", "key W", "key A", "key O"}) {
        SCOPED_TRACE(open);
        prepare(Look{540, 960, false, false});
        start();
        if (*open) {
            ASSERT_EQ(cmd(open), "ok");
        }
        const std::vector<Box> boxes = parse_boxes(cmd("boxes"));
        for (const Box& b : boxes) {
            if (b.kind != "panel") continue;
            EXPECT_FALSE(b.x1 - b.x0 >= settings.screen_w && b.y1 - b.y0 >= settings.screen_h)
                << b.str();
            if (!b.path || !console->resolve(*b.path)->button) continue;
            bool carries = false;
            for (const Box& t : boxes) carries = carries || (t.is_text() && b.holds_centre_of(t));
            EXPECT_TRUE(carries) << b.str() << " " << *b.path;
        }
        // Each key with a caption of its own, found in the scene (the reply names no path
        // for a panel outside the slots): a panel of the key's size holds the caption. A
        // fighter card's parts have kinds of their own.
        const float unit = static_cast<float>(settings.screen_w) / layout::kDesignW;
        int keys = 0;
        host->root().for_each([&](ui::Node& n) {
            if (!n.label() || n.label()->text.empty() || !n.active_in_hierarchy()) return;
            if (n.effective_alpha() <= 0) return;
            const ui::Node* k = n.parent();
            while (k && !k->button) k = k->parent();
            if (!k || !k->image() || k->get<battle>() ||
                (k->w() >= layout::kDesignW && k->h() >= layout::kDesignH))
                return;
            float scale = unit;
            for (const ui::Node* p = k; p; p = p->parent()) scale *= std::abs(p->scale().x);
            const float w = k->w() * scale, h = k->h() * scale;
            bool held = false;
            for (const Box& t : boxes) {
                if (t.kind != "label" || t.text != n.label()->text) continue;
                for (const Box& b : boxes)
                    held = held || (b.kind == "panel" && std::abs(b.x1 - b.x0 - w) <= 1 &&
                                    std::abs(b.y1 - b.y0 - h) <= 1 && b.holds_centre_of(t));
            }
            ++keys;
            EXPECT_TRUE(held) << k->name << " holding " << n.label()->text;
        });
        EXPECT_GT(keys, 0);
    }
}

// The reply and the picture agree, and a list filled by a press shows its entries in their
// rows at once, before any tick: the shop's offers read straight after the key, then the
// same scene drawn by the screenshot's renderer.
TEST_F(PanelWalk, ThePictureShowsWhereTheBoxesSay) {
    prepare(Look{540, 960, false, false});
    start();
    ASSERT_EQ(cmd("key S"), "ok");
    const std::vector<Box> boxes = parse_boxes(cmd("boxes"));
    front::Canvas canvas(settings.screen_w, settings.screen_h, front::find_cjk_font(settings.font));
    host->look();
    canvas.draw(host->root());
    SDL_Surface* shot = canvas.surface();

    std::vector<const Box*> rows;
    const Box* card = nullptr;
    for (const Box& b : boxes) {
        if (b.kind != "panel" || !b.path) continue;
        if (b.path->starts_with("box[3]/button[")) rows.push_back(&b);
        if (*b.path == "but[" + std::to_string(+but::shop) + "]/image[1]") card = &b;
    }
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(rows.size(), 6u) << "every offer is a row of its own";
    const ui::Color card_fill = console->resolve(*card->path)->image()->color;
    const float mid_y = (card->y0 + card->y1) / 2, mid_x = (card->x0 + card->x1) / 2;
    EXPECT_LE(distance(pixel_at(shot, card->x0 + 4, mid_y), card_fill), 4);
    EXPECT_GT(distance(pixel_at(shot, card->x0 - 2, mid_y), card_fill), 4);
    EXPECT_GT(distance(pixel_at(shot, card->x1 + 1, mid_y), card_fill), 4);
    EXPECT_GT(distance(pixel_at(shot, mid_x, card->y1 + 1), card_fill), 4);
    for (size_t k = 0; k < rows.size(); ++k) {
        const Box& row = *rows[k];
        if (k > 0) {
            EXPECT_GE(row.y0, rows[k - 1]->y1) << "offer " << k << " under the one before";
        }
        const ui::Color fill = console->resolve(*row.path)->image()->color;
        // Its top, clear of its texts, in its colour; the gap above it not.
        EXPECT_LE(distance(pixel_at(shot, (row.x0 + row.x1) / 2, row.y0 + 3), fill), 4) << k;
        EXPECT_GT(distance(pixel_at(shot, (row.x0 + row.x1) / 2, row.y0 - 3), fill), 4) << k;
    }
    // Every text of the shop shows ink of its own colour inside its box.
    const std::string shop = "but[" + std::to_string(+but::shop) + "]/";
    int looked = 0;
    for (const Box& b : boxes) {
        if (!b.is_text() || b.text->empty() || !b.path) continue;
        if (!b.path->starts_with(shop) && !b.path->starts_with("box[3]/")) continue;
        const ui::Node* n = console->resolve(*b.path);
        EXPECT_TRUE(inked(shot, b, n->label()->color)) << b.str();
        ++looked;
    }
    EXPECT_GT(looked, 20);
}

}  // namespace fz::test
