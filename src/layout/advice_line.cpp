// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The advice line: worked out again only after a change the game tells of (state/changes.h):
// a victory pays gold (the shelves), a level or a piece changes the strength, a move the
// place. Between changes it costs a few comparisons a tick.
#include "layout/advice_line.h"

#include "layout/layout_kit.h"
#include "platform/host.h"
#include "screen/boss_panel.h"
#include "screen/reckoning.h"
#include "state/changes.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/slots.h"

namespace fz::layout {

namespace {
using namespace kit;

constexpr Color kFace = rgb(64, 56, 40);
constexpr Color kEdge = rgb(214, 176, 102, 0.70f);

struct Line {
    Node* key = nullptr;
    Node* text = nullptr;
    Node* warning = nullptr;
    Advice shown;
    uint64_t computations = 0;
};
Line g;

void show_warning() {
    if (!g.warning) return;
    Node* panel = zhuye::arry_but.at(+but::boss_panel);
    g.warning->set_text(panel->alpha() > 0 ? boss_panel::drop_warning(zhuye::next_in) : "");
}

// The compass key towards `map`, if it is a neighbour.
Node* compass_key_to(int map) {
    for (int k = 0; k < 4; ++k)
        if (auto t = Reckonings::neighbour(k); t && *t == map)
            return zhuye::arry_but.at(+but::map_north + static_cast<size_t>(k));
    return nullptr;
}

void take_step() {
    auto& host = platform::host();
    const Advice& a = g.shown;
    switch (a.kind) {
        case AdviceKind::fruit:
        case AdviceKind::boss:
            if (Node* k = compass_key_to(a.map)) {
                host.press(k);
            } else if (a.kind == AdviceKind::boss && a.map == current_map_index()) {
                // Standing on the boss's map: its panel, as a move towards it would show.
                host.audio().play(globe::g_anniu);
                zhuye::next_in = a.map;
                boss_panel::show(a.map);
                show_warning();
            } else {
                host.audio().play(globe::g_anniu);
            }
            break;
        case AdviceKind::recipe:
            host.press(zhuye::arry_but.at(+but::open_forge));
            break;
        case AdviceKind::level:
        case AdviceKind::stay:
            // Nothing to go to yet: the line says what it waits for.
            host.audio().play(globe::g_anniu);
            break;
    }
}

// Keeps the line and the warning current after each change they depend on.
class AdviceWatch : public ui::BehaviourOf<AdviceWatch> {
  public:
    AdviceWatch() { screen_only = true; }

    void fixed_tick() override {
        if (!g.key) return;
        const bool changed = !seen_ || strength_ != Changes::strength || place_ != Changes::place ||
                             shelves_ != Changes::shelves || stage_ != globe::cundang_data.jieduan;
        const bool open = zhuye::arry_but.at(+but::boss_panel)->alpha() > 0;
        if (changed) {
            seen_ = true;
            strength_ = Changes::strength;
            place_ = Changes::place;
            shelves_ = Changes::shelves;
            stage_ = globe::cundang_data.jieduan;
            show_advice();
        } else if (open != open_ || (open && boss_ != zhuye::next_in)) {
            show_warning();
        }
        open_ = open;
        boss_ = zhuye::next_in;
    }

  private:
    bool seen_ = false, open_ = false;
    uint64_t strength_ = 0, place_ = 0, shelves_ = 0;
    std::string stage_;
    int boss_ = -1;
};
}  // namespace

Node* advice_key() {
    return g.key;
}
Node* advice_label() {
    return g.text;
}
Node* boss_drop_warning() {
    return g.warning;
}
const Advice& advice_shown() {
    return g.shown;
}
uint64_t advice_computations() {
    return g.computations;
}

void show_advice() {
    if (!g.key) return;
    // Before start-up has made the character there is nothing to advise on.
    if (!globe::cundang_data.juse || current_map_index() < 0) return;
    g.shown = Advisor::next_step();
    ++g.computations;
    g.text->set_text(g.shown.text);
    show_warning();
}

void build_advice_line() {
    g = Line{};
    // At the map panel's foot, across it, under the compass.
    Node* nav = zhuye::arry_but.at(+but::map_here)->parent();
    const float w = nav->w() - 20, h = 40, y = -nav->h() / 2 + 22;
    Node* key = image(nav, "advice", 0, y, w, h, kFace, Shape::rounded, 12);
    key->button = ui::Button{};
    image(key, "advice_edge", 0, 0, w, h, kEdge, Shape::frame, 2);
    g.text = label(key, "advice_text", 0, 0, w - 24, h - 4, "", 24, kGoldPale, Align::left);
    key->add_behaviour(std::make_unique<AdviceWatch>());
    g.key = key;
    // On the boss panel, under the boss's name: before the challenge, not after it.
    Node* boss = zhuye::arry_but.at(+but::boss_panel);
    g.warning =
        label(boss, "boss_drop_warning", 0, 232, 740, 40, "", 28, kDanger, Align::center, true);
}

void wire_advice_line() {
    if (!g.key) return;
    g.key->button->on_click.push_back(take_step);
    // A move shows the boss panel at once; its warning comes with it, not a tick later.
    for (size_t k = 0; k < 4; ++k)
        zhuye::arry_but.at(+but::map_north + k)->button->on_click.push_back(show_warning);
    show_advice();
}

}  // namespace fz::layout
