// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Filling the achievements panel from the judged lines.
#include "screen/chengjiu_panel.h"

#include <algorithm>
#include <ctime>
#include <memory>

#include "platform/host.h"
#include "state/chengjiu.h"
#include "state/globe.h"
#include "state/numtext.h"

namespace fz {

namespace {
// Drives the achievements panel through one shared set of controls and one page number. Once
// attach has stored the controls and hooked up the keys, opening or turning a page leads to
// refresh, which fetches the judged lines anew and rewrites the visible cards. A behaviour on the
// panel node repeats that refresh while the panel is open and keeps the unseen mark in step.
// Controls may be null, and after reset the handlers find nothing to act on.
ChengjiuControls g_c;
int g_page = 0;

constexpr ui::Color kEarned{0.93f, 0.76f, 0.38f, 1};
constexpr ui::Color kOpen{0.30f, 0.32f, 0.40f, 1};
constexpr ui::Color kNameEarned{0.96f, 0.89f, 0.67f, 1};
constexpr ui::Color kNameOpen{0.80f, 0.81f, 0.86f, 1};
constexpr ui::Color kDim{0.45f, 0.47f, 0.55f, 1};
constexpr ui::Color kKeyText{238 / 255.0f, 234 / 255.0f, 222 / 255.0f, 1};

void show_node(ui::Node* n, bool on) {
    if (n && n->group()) globe::CanvasGroup_Transform_dis(n, on ? 1 : 0);
}

void set_text(ui::Node* n, const std::string& t) {
    if (n && n->label()) n->set_text(t);
}

void on_click(ui::Node* b, std::function<void()> fn) {
    if (!b || !b->button) return;
    // Handlers are appended, not replaced: attaching the same button twice would turn two pages
    // and play two sounds for one press.
    b->button->on_click.push_back([fn = std::move(fn)] {
        platform::host().audio().play(globe::g_anniu);
        fn();
    });
}

// Whole percent, rounded down: a goal shows 100 only once reached.
int64_t percent_done(int64_t progress, int64_t goal) {
    if (goal <= 0) return 0;
    // 2 of 3 gives 66. Progress past the goal is held at 100, and a goal of zero or less has
    // already returned 0, which avoids the division.
    const long double share = static_cast<long double>(progress) / static_cast<long double>(goal);
    return std::clamp<int64_t>(static_cast<int64_t>(share * 100), 0, 100);
}

int per_page() {
    // At least 1 even without row cards, because pages() divides by this.
    return std::max<int>(1, static_cast<int>(g_c.rows.size()));
}

// Keeps an open panel current (progress moves, one is earned), once a second of game time.
class PanelRefresh : public ui::BehaviourOf<PanelRefresh> {
  public:
    PanelRefresh() { screen_only = true; }
    void fixed_tick() override {
        // Earning comes in the screen's tick, before this one: the mark shows the same tick.
        if (g_c.mark && g_c.mark->active_self() != chengjiu::unseen)
            g_c.mark->set_active(chengjiu::unseen);
        // The count also runs while the panel is closed, so the first refresh after opening can
        // come sooner than 50 ticks.
        if (++ticks_ < 50) return;
        ticks_ = 0;
        if (g_c.panel && g_c.panel->alpha() > 0) ChengjiuPanel::refresh();
    }

  private:
    int ticks_ = 0;
};
}  // namespace

void ChengjiuPanel::attach(const ChengjiuControls& c) {
    g_c = c;
    g_page = 0;
    // The handlers read g_c when pressed instead of capturing the controls, so they follow a later
    // attach or reset.
    on_click(c.open, [] { show(); });
    on_click(c.close, [] { show_node(g_c.panel, false); });
    on_click(c.panel, [] { show_node(g_c.panel, false); });
    on_click(c.prev, [] { turn(-1); });
    on_click(c.next, [] { turn(1); });
    if (c.panel) c.panel->add_behaviour(std::make_unique<PanelRefresh>());
}

void ChengjiuPanel::show() {
    // Cleared before the mark is hidden; if it stayed set, the next fixed_tick would switch the
    // mark on again.
    chengjiu::unseen = false;
    if (g_c.mark) g_c.mark->set_active(false);
    g_page = 0;
    // Filled before it is shown, so the texts of the page last viewed do not appear first.
    refresh();
    show_node(g_c.panel, true);
}

int ChengjiuPanel::page() {
    return g_page;
}

int ChengjiuPanel::pages() {
    // Division rounded up: 45 goals on 8 cards give (45 + 7) / 8 = 6 pages, the last one partly
    // filled.
    return (static_cast<int>(kChengjiuCount) + per_page() - 1) / per_page();
}

void ChengjiuPanel::turn(int by) {
    // Turning past either end stays on that end. The clamp needs pages() to be at least 1, so
    // kChengjiuCount must not be 0.
    g_page = std::clamp(g_page + by, 0, pages() - 1);
    refresh();
}

void ChengjiuPanel::refresh() {
    if (!g_c.panel) return;
    const auto lines = chengjiu::lines();
    int64_t done = std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.earned; });
    set_text(g_c.count,
             "已达成 " + itext(done) + " / " + itext(static_cast<int64_t>(lines.size())));
    set_text(g_c.page, itext(g_page + 1) + " / " + itext(pages()));
    // A page key with no page that way is dimmed and takes no press.
    auto can_turn = [](ui::Node* b, bool on) {
        if (!b || !b->button) return;
        b->button->interactable = on;
        for (ui::Node* l : b->labels()) l->set_color(on ? kKeyText : kDim);
    };
    can_turn(g_c.prev, g_page > 0);
    can_turn(g_c.next, g_page + 1 < pages());
    // Fewer lines than cards may come back; the cards left over are switched off and their old
    // texts stay unseen.
    const auto near = chengjiu::nearest(g_c.near.size());
    for (size_t k = 0; k < g_c.near.size(); ++k) {
        const auto& r = g_c.near[k];
        const bool here = k < near.size();
        if (r.back) r.back->set_active(here);
        if (!here) continue;
        const chengjiu::Line& l = near[k];
        set_text(r.name, l.name());
        set_text(r.miaoshu, l.miaoshu());
        set_text(r.progress, grouped(l.progress) + " / " + grouped(l.goal));
        set_text(r.share, itext(percent_done(l.progress, l.goal)) + "%");
        if (r.bar)
            r.bar->edit_scale().x =
                std::clamp(static_cast<float>(l.progress) / static_cast<float>(l.goal), 0.0f, 1.0f);
    }
    for (size_t k = 0; k < g_c.rows.size(); ++k) {
        const auto& r = g_c.rows[k];
        size_t i = static_cast<size_t>(g_page * per_page()) + k;
        bool here = i < lines.size();
        if (r.back) r.back->set_active(here);
        if (!here) continue;
        const chengjiu::Line& l = lines[i];
        if (r.medal) r.medal->set_color(l.earned ? kEarned : kOpen);
        set_text(r.name, l.name());
        if (r.name) r.name->set_color(l.earned ? kNameEarned : kNameOpen);
        set_text(r.miaoshu, l.miaoshu());
        // A hidden goal not yet earned shows neither its figures nor a filled bar, since the bar's
        // length would give the progress away.
        const bool secret = l.row->hidden && !l.earned;
        set_text(r.progress, l.earned ? std::string("已达成")
                             : secret ? std::string("？")
                                      : grouped(l.progress) + " / " + grouped(l.goal));
        if (r.bar) {
            r.bar->set_active(!l.earned);
            float share = l.goal > 0 && !secret
                              ? static_cast<float>(l.progress) / static_cast<float>(l.goal)
                              : 0.0f;
            r.bar->edit_scale().x = std::clamp(share, 0.0f, 1.0f);
        }
        // The bar's holder goes away with the bar once the goal is earned. When the holder is the
        // card itself it is left alone, or the whole earned row would vanish.
        if (r.bar && r.bar->parent() && r.bar->parent() != r.back)
            r.bar->parent()->set_active(!l.earned);
        set_text(r.when, l.earned ? when_text(l.when.at, l.when.tt) : std::string());
    }
}

std::string ChengjiuPanel::when_text(int64_t at, int64_t tt) {
    if (at <= 0) return "游戏时间 " + itext(tt);
    std::time_t t = static_cast<std::time_t>(at);
    const std::tm* tm = std::localtime(&t);  // the game's one thread
    // localtime returns null for a time it cannot express, and the game clock is shown instead.
    if (!tm) return "游戏时间 " + itext(tt);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", tm);
    return buf;
}

void ChengjiuPanel::reset() {
    // Drops the node pointers without removing handlers or the refresh behaviour from the nodes;
    // their null checks make them idle until the next attach.
    g_c = {};
    g_page = 0;
}

}  // namespace fz
