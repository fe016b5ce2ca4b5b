// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The screen design's additions: lanes of the floating texts, danger, the defeat mark, the
// two switches and the empty-place hints, with the watcher that keeps them current.
#include "layout/unslotted_controls.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "battle/battle.h"
#include "battle/card.h"
#include "battle/enemy.h"
#include "battle/lanes.h"
#include "layout/advice_line.h"
#include "layout/attribute_notes.h"
#include "layout/layout.h"
#include "layout/layout_kit.h"
#include "layout/map_keys.h"
#include "layout/number_stacks.h"
#include "layout/retreat.h"
#include "layout/shop_forge_panels.h"
#include "layout/world_panel.h"
#include "platform/host.h"
#include "screen/reckoning.h"
#include "state/changes.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/panel_children.h"
#include "state/slots.h"
#include "state/tally.h"
#include "widgets/grid_layout.h"
#include "world/ditu.h"

namespace fz::layout {

namespace {
using ui::Align;
using ui::Color;
using ui::Node;
using ui::Shape;
using namespace kit;

// The battle code holds the lanes by pointer; when the screen goes (a test's host, a new
// start) they must not outlive it.
class LaneOwner : public ui::BehaviourOf<LaneOwner> {
  public:
    ~LaneOwner() override {
        if (RewardLanes::drops == node()) RewardLanes::drops = nullptr;
        for (Node*& w : RewardLanes::weapons)
            if (w == node()) w = nullptr;
    }
};

Node* lane(Node* field, const std::string& name, float x, float y, float sx) {
    Node* n = node(field, name, x, y, 2, 2);
    n->edit_image() = ui::Image{rgb(0, 0, 0, 0), Shape::none, 0, {}, false};
    n->container = true;
    // Narrow in x only: the numbers' start offsets and drift shrink towards the lane's
    // middle, their rise and their size stay as they are.
    n->edit_scale() = {sx, 1, 1};
    n->add_behaviour(std::make_unique<LaneOwner>());
    return n;
}

// A small switch on the top bar: a dark key with its state as caption.
Node* switch_key(Node* parent, const std::string& name, float x, float y, float w = 118) {
    Node* b = node(parent, name, x, y, w, 44);
    b->edit_image() = ui::Image{rgb(58, 64, 90), Shape::rounded, 14, {}, false};
    b->button = ui::Button{};
    Node* edge = node(b, name + "_edge", 0, 0, w, 44);
    edge->edit_image() = ui::Image{rgb(120, 110, 88), Shape::frame, 2, {}, false};
    label(b, name + "_caption", 0, 0, w - 8, 38, "", 28, kText, Align::center, true);
    return b;
}

// The battle code tells the stacks of every number it shows; a screen that goes takes the
// hook with it.
class StacksHook : public ui::BehaviourOf<StacksHook> {
  public:
    ~StacksHook() override { RewardLanes::shown = nullptr; }
};

float linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float relative_luminance(Color c) {
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

// Paints floating texts in a colour readable on the battle panel.
class FieldInk : public ui::BehaviourOf<FieldInk> {
  public:
    void modify_mesh(std::vector<ui::Vertex>& mesh) override {
        for (ui::Vertex& v : mesh) {
            // A number keeps its colour while it floats: the search runs once for it.
            const std::array<uint8_t, 3> in{v.r, v.g, v.b};
            if (!known_ || in != from_) {
                Color c = readable_on_field(Color{v.r / 255.0f, v.g / 255.0f, v.b / 255.0f, 1});
                auto byte = [](float f) { return static_cast<uint8_t>(std::lround(f * 255)); };
                from_ = in;
                to_ = {byte(c.r), byte(c.g), byte(c.b)};
                known_ = true;
            }
            v.r = to_[0];
            v.g = to_[1];
            v.b = to_[2];
        }
    }

  private:
    bool known_ = false;
    std::array<uint8_t, 3> from_{}, to_{};
};

// Keeps the additions current: the danger texts, the defeat mark and the empty-place hints
// after the changes the game tells of (state/changes.h), and the numbers of cards that left
// the fight on every tick.
class ScreenWatch : public ui::BehaviourOf<ScreenWatch> {
  public:
    std::shared_ptr<ScreenExtras> x;
    ScreenWatch() { screen_only = true; }

    // Takes the screen's controls once, after start-up: the tick then only compares.
    void watch(const ScreenLayout& layout) {
        s = layout;
        hero = zhuye::arry_but.at(+but::hero);
        item_list = zhuye::funqin_sz.at(+box::item_list);
        enemies = zhuye::arry_image.at(+image::monster_row)->buttons();
        for (Node* slot : zhuye::arry_image.at(+image::bag)->buttons())
            slot_names.push_back(text_of(slot, slot_text::name));
        for (Node* c : enemies) enemy_anchors.push_back(card_anchor(c));
        hero_anchor = card_anchor(hero);
    }

    void fixed_tick() override {
        if (!hero) return;
        // The danger texts change with the map and the character's strength (its level,
        // gear and fruit); the map buttons' own presses redraw them at once, this catches
        // every other way.
        if (!seen || strength != Changes::strength || place != Changes::place) {
            strength = Changes::strength;
            place = Changes::place;
            show_danger(s);
        }
        watch_defeat();
        if (!seen || shelves != Changes::shelves) {
            shelves = Changes::shelves;
            show_empty();
        }
        seen = true;
        retire_numbers();
    }

  private:
    void watch_defeat() {
        if (!seen || hit_points != Changes::hit_points) {
            hit_points = Changes::hit_points;
            battle* fighter = card_fighter(hero);
            // Before the first fight the card holds no record yet.
            bool down = globe::battle_sz.size() == 2 && !fighter->p_shuxing.hp.empty() &&
                        fighter->hp_now() <= 0;
            if (down && !hero_down) defeat_left = kDefeatTicks;
            hero_down = down;
        }
        if (defeat_left <= 0) return;
        --defeat_left;
        // Shown at once, gone over its last third.
        float fade = std::min(1.0f, static_cast<float>(defeat_left) / (kDefeatTicks / 3.0f));
        x->defeat_mark->edit_group()->alpha = defeat_left > 0 ? fade : 0;
    }

    void show_empty() {
        for (size_t k = 0; k < x->empty_slots.size() && k < slot_names.size(); ++k)
            x->empty_slots[k]->set_active(slot_names[k]->text().empty());
        bool any = false;
        for (auto& c : item_list->children()) any = any || c->active_self();
        x->empty_items->set_active(!any);
    }

    // A card that faded, or a row that left to bring the next fight in, takes its numbers
    // with it: shown again they would float over the new fight from where the old one was.
    void retire_numbers() {
        auto retire = [](Node* anchor) {
            for (auto& e : anchor->children())
                if (e->group() && e->group()->alpha > 0) {
                    e->edit_group()->alpha = 0;
                    e->edit_group()->interactable = false;
                    e->edit_group()->blocks = false;
                }
        };
        if (hero->alpha() <= 0) retire(hero_anchor);
        for (size_t k = 0; k < enemies.size(); ++k)
            if (enemies[k]->alpha() <= 0 || Changes::row_entering) retire(enemy_anchors[k]);
    }

    ScreenLayout s;
    Node* hero = nullptr;
    Node* hero_anchor = nullptr;
    Node* item_list = nullptr;
    std::vector<Node*> enemies, enemy_anchors, slot_names;
    // The counts of changes last seen; nothing is seen before the first tick.
    bool seen = false;
    uint64_t strength = 0, place = 0, shelves = 0, hit_points = 0;
    int defeat_left = 0;
    bool hero_down = false;
};

const ditu_gouzao* map_row(int i) {
    const auto& rows = ditu::ditu_gouzao_sz;
    if (i < 0 || static_cast<size_t>(i) >= rows.size()) return nullptr;
    return &rows[static_cast<size_t>(i)];
}

}  // namespace

float contrast_ratio(Color a, Color b) {
    float la = relative_luminance(a), lb = relative_luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

std::array<Color, 3> field_backgrounds() {
    return {kFieldSky, kFieldGround, kFieldHill};
}

Color readable_on_field(Color c) {
    // A hair above the 4.5 asked for, so rounding to bytes cannot take it below.
    constexpr float kWanted = 4.6f;
    Color out = c;
    for (int step = 0; step <= 50; ++step) {
        float t = static_cast<float>(step) / 50;
        out = Color{c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
        bool ok = true;
        for (Color bg : field_backgrounds()) ok = ok && contrast_ratio(out, bg) >= kWanted;
        if (ok) break;
    }
    return out;
}

std::string monster_level_text(int map) {
    const ditu_gouzao* row = map_row(map);
    if (!row) return "";
    std::string lv = "Lv " + enemy_record(*row).level;
    return to_i(row->gw_nandu) < 0 ? "首领 " + lv : lv;
}

void show_danger(const ScreenLayout& s) {
    if (!s.extras) return;
    ScreenExtras& x = *s.extras;
    const ditu_gouzao* here = map_row(current_map_index());
    for (size_t k = 0; k < 4; ++k) {
        int t = here ? here->id_sz[k] : -1;
        Node* lv = x.neighbour_levels[k];
        lv->set_text(monster_level_text(t));
        const ditu_gouzao* row = map_row(t);
        // The warning colour where the reckoning says the character loses.
        lv->set_color(row && !Reckonings::of_map(t).wins ? kDanger : kGoldPale);
    }
    show_reckon_marks(x.reckon);
}

namespace {
// The battle panel: the character on the left, the monsters on the right, and between
// them the column where the rewards of a kill rise, clear of every card. Each card's
// own numbers (damage, healing) stand over its middle, below its name plate and level
// badge and above its hit points; NumberStacks places them all, tick by tick.
void build_floating_lanes(ScreenExtras& x, Node* field) {
    x.lanes.field = field;
    x.lanes.drops = lane(field, "drop_lane", 0, 0, 1);
    for (size_t k = 0; k < 4; ++k)
        x.lanes.weapons[k] = lane(field, "weapon_lane" + std::to_string(k), 0, 0, 1);
    RewardLanes::drops = x.lanes.drops;
    RewardLanes::weapons = x.lanes.weapons;
    // Floating texts in colours that read on the panel.
    zhuye::arry_text.at(+text::combat_number)->add_behaviour(std::make_unique<FieldInk>());
}

// Over the character's card but not part of it (the card fades).
void build_defeat_mark(ScreenExtras& x, Node* field) {
    Node* hero = zhuye::arry_but.at(+but::hero);
    Node* mark = node(field, "defeat_mark", hero->pos().x, hero->pos().y + 20, 170, 84);
    mark->edit_image() = ui::Image{rgb(70, 14, 12, 0.92f), Shape::rounded, 20, {}, false};
    mark->edit_group() = ui::PanelGroup{0, false, false};
    Node* ring = node(mark, "defeat_mark_edge", 0, 0, 170, 84);
    ring->edit_image() = ui::Image{rgb(236, 120, 96), Shape::frame, 3, {}, false};
    label(mark, "defeat_mark_text", 0, 0, 150, 70, "战败", 52, rgb(255, 214, 200), Align::center,
          true);
    x.defeat_mark = mark;
}

// The monsters' level under each neighbour's name, the boss's strength, the reckoning.
void build_danger(ScreenExtras& x) {
    for (size_t k = 0; k < 4; ++k) {
        Node* b = zhuye::arry_but.at(+but::map_north + k);
        const KeySpot at = map_key_lines(k).level;
        x.neighbour_levels[k] =
            label(b, b->name + "_level", at.x, at.y, at.w, at.h, "", 28, kGoldPale,
                  map_key_lines(k).one_line ? Align::left : Align::center);
        fit_key_line(x.neighbour_levels[k]);
    }
    x.boss_stats = text_of(zhuye::arry_but.at(+but::boss_panel), boss_text::stats);
    x.reckon = build_reckon_marks();
}

// On the top bar, where the key hint was: one row beside the clock, after the settings key,
// to the bar's right edge, each as wide as its caption at 28 units.
void build_switches(ScreenExtras& x) {
    Node* top = zhuye::arry_text.at(+text::map_label)->parent();
    x.comforts->floating_button = switch_key(top, "floating_switch", 16, -28, 142);
    x.comforts->music_button = switch_key(top, "music_switch", 154, -28);
    x.comforts->sound_button = switch_key(top, "sound_switch", 280, -28);
    x.comforts->fullscreen_button = switch_key(top, "fullscreen_switch", 406, -28);
}

// What goes where nothing is yet: the bag's empty slots, the empty item list.
void build_empty_hints(ScreenExtras& x) {
    auto slots = zhuye::arry_image.at(+image::bag)->buttons();
    for (size_t k = 0; k < 6 && k < slots.size(); ++k) {
        // On the slot's dark name band, where a piece's name would stand.
        Node* hint = label(slots[k], slots[k]->name + "_empty", 0, -24, 130, 34, "空", 28, kText,
                           Align::center, true);
        hint->set_active(false);
        x.empty_slots[k] = hint;
    }
    Node* items = zhuye::funqin_sz.at(+box::item_list)->parent();
    x.empty_items =
        label(items, "items_empty", 0, -22, 600, 50, "暂无物品 · 击败怪物获得", 28, kMuted);
    x.empty_items->set_active(false);
}

// The watcher runs after the cards on every tick: it sees a fade the tick it ends. The
// stacks arrange at the look after the tick, once every number has moved and the faded
// cards' have gone.
void build_watch(const std::shared_ptr<ScreenExtras>& x, Node* field) {
    const auto& B = zhuye::arry_but;
    const auto& I = zhuye::arry_image;
    Node* watch = node(field, "fight_watch", 0, 0, 0, 0);
    auto* w = watch->add_behaviour(std::make_unique<ScreenWatch>());
    w->x = x;
    auto* stacks = watch->add_behaviour(std::make_unique<NumberStacks>());
    stacks->field = field;
    stacks->cards = {B.at(+but::hero)};
    for (Node* m : I.at(+image::monster_row)->buttons()) stacks->cards.push_back(m);
    stacks->reward_anchors = {I.at(+image::reward_anchor), x->lanes.drops};
    for (Node* l : x->lanes.weapons) stacks->reward_anchors.push_back(l);
    Node* hero_card = B.at(+but::hero);
    stacks->reward_x0 = hero_card->pos().x + hero_card->w() / 2 + 6;
    stacks->reward_x1 = kRowRest - kMonsterPitch - kMonsterW / 2 - 6;
    // Above the drop-progress lines, which take the corner under the character.
    Node* drops_line = zhuye::arry_text.at(+text::drop_progress);
    stacks->reward_y0 = drops_line->pos().y + drops_line->h() / 2 + 6;
    x->stacks = stacks;
    watch->add_behaviour(std::make_unique<StacksHook>());
    RewardLanes::shown = [stacks](Node* e) { stacks->shown(e); };
    x->comforts->apply_floating = [stacks](FloatMode m) { stacks->mode = m; };
}
}  // namespace

std::shared_ptr<ScreenExtras> build_extras() {
    auto x = std::make_shared<ScreenExtras>();
    Node* field = zhuye::arry_but.at(+but::hero)->parent();
    build_floating_lanes(*x, field);
    build_defeat_mark(*x, field);
    build_danger(*x);
    build_switches(*x);
    build_empty_hints(*x);
    build_watch(x, field);
    x->comforts->show();
    build_reach_panels();
    // The numbers yield to the defeat's stamp and the boss victory's banner (built with the
    // panels just above).
    NumberStacks::live->notices = {x->defeat_mark, boss_victory_mark()};
    build_retreat();
    build_world_panel();
    build_attribute_notes();
    build_advice_line();
    return x;
}

void wire_extras(const ScreenLayout& s) {
    if (!s.extras) return;
    for (auto& c : s.extras->lanes.field->children())
        if (auto* w = c->get<ScreenWatch>()) w->watch(s);
    // A map move changes what the danger texts must say at once, not a tick later.
    for (size_t k = 0; k < 4; ++k)
        zhuye::arry_but.at(+but::map_north + k)->button->on_click.push_back([s] {
            show_danger(s);
        });
    zhuye::arry_but.at(+but::challenge)->button->on_click.push_back([s] { show_danger(s); });
    auto comforts = s.extras->comforts;
    comforts->sound_button->button->on_click.push_back([comforts] {
        platform::host().audio().play(globe::g_anniu);
        comforts->toggle_sound();
    });
    comforts->music_button->button->on_click.push_back([comforts] {
        platform::host().audio().play(globe::g_anniu);
        comforts->toggle_music();
    });
    comforts->fullscreen_button->button->on_click.push_back([comforts] {
        platform::host().audio().play(globe::g_anniu);
        comforts->toggle_fullscreen();
    });
    comforts->floating_button->button->on_click.push_back([comforts] {
        platform::host().audio().play(globe::g_anniu);
        comforts->cycle_floating();
    });
    show_danger(s);
    wire_reach_panels();
    wire_retreat(s);
    wire_world_panel(s);
    wire_attribute_notes();
    wire_advice_line();
    platform::host().set_look([] {
        GridLayout::arrange_shown();
        // Time away shows no numbers; the first look after it places what is left.
        if (NumberStacks::live && !AwayClock::catching_up) NumberStacks::live->arrange();
    });
}

}  // namespace fz::layout
