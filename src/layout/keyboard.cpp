// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard focus: what Tab walks, where the ring goes, what each key does.
#include "layout/keyboard.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "layout/layout_kit.h"
#include "layout/player_switches.h"
#include "layout/settings_panel.h"
#include "layout/unslotted_controls.h"
#include "layout/world_panel.h"
#include "screen/chengjiu_panel.h"
#include "state/globe.h"
#include "state/slots.h"

namespace fz::layout {

namespace {
using namespace kit;

struct Placed {
    float x = 0, y = 0, sx = 1, sy = 1;
};

// Where a node is drawn in the root's frame.
Placed placed(const ui::Node* n) {
    std::vector<const ui::Node*> chain;
    for (const ui::Node* p = n; p && p->parent(); p = p->parent()) chain.push_back(p);
    Placed at;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        at.x += at.sx * (*it)->pos().x;
        at.y += at.sy * (*it)->pos().y;
        at.sx *= (*it)->scale().x;
        at.sy *= (*it)->scale().y;
    }
    return at;
}

bool shown(const ui::Node& n) {
    return n.active_self() && n.group() && n.group()->alpha > 0 && n.group()->interactable &&
           n.group()->blocks;
}

// Keeps the ring on its button as things move, and the focus with the panels.
class RingWatch : public ui::BehaviourOf<RingWatch> {
  public:
    std::shared_ptr<Keyboard*> keys;
    void fixed_tick() override {
        if (keys && *keys) (*keys)->follow();
    }
};
}  // namespace

Keyboard::Keyboard(platform::Host& host, const ScreenLayout& s) : host_(host), s_(s) {
    ui::Node& root = host.root();
    screen_ = root.children().empty() ? &root : root.children().front().get();
    ring_ = image(&root, "focus_ring", 0, 0, 10, 10, rgb(255, 214, 110), Shape::frame, 5);
    ring_->set_active(false);
    self_ = std::make_shared<Keyboard*>(this);
    auto* w = ring_->add_behaviour(std::make_unique<RingWatch>());
    w->keys = self_;
    layer_ = top_layer();
}

Keyboard::~Keyboard() {
    *self_ = nullptr;
}

ui::Node* Keyboard::top_layer() const {
    auto& layers = host_.root().children();
    for (size_t i = layers.size(); i-- > 0;)
        if (shown(*layers[i])) return layers[i].get();
    return screen_;
}

std::vector<ui::Node*> Keyboard::order() const {
    ui::Node* layer = top_layer();
    struct Entry {
        ui::Node* b;
        Placed at;
    };
    std::vector<Entry> found;
    for (ui::Node* b : layer->buttons()) {
        // The panel's own shade closes it (Esc does that); a button nothing listens to is
        // no control (the fighter cards).
        if (b == layer || b->button->on_click.empty() || !b->can_press()) continue;
        found.push_back({b, placed(b)});
    }
    // Reading order: rows from the top, each row from the left; a row is the buttons whose
    // middles lie within a third of a button's height of the row's first.
    std::stable_sort(found.begin(), found.end(),
                     [](const Entry& a, const Entry& b) { return a.at.y > b.at.y; });
    std::vector<ui::Node*> out;
    for (size_t i = 0; i < found.size();) {
        size_t j = i + 1;
        const float band = std::max(16.0f, found[i].b->h() * std::abs(found[i].at.sy) / 3);
        while (j < found.size() && found[i].at.y - found[j].at.y <= band) ++j;
        std::stable_sort(found.begin() + static_cast<long>(i), found.begin() + static_cast<long>(j),
                         [](const Entry& a, const Entry& b) { return a.at.x < b.at.x; });
        for (size_t k = i; k < j; ++k) out.push_back(found[k].b);
        i = j;
    }
    return out;
}

void Keyboard::focus(ui::Node* b) {
    focus_ = b;
    place_ring();
}

void Keyboard::place_ring() {
    if (!focus_) {
        ring_->set_active(false);
        return;
    }
    Placed at = placed(focus_);
    const float margin = 8;
    ring_->edit_pos() = {at.x, at.y, 0};
    ring_->set_size(focus_->w() * std::abs(at.sx) + 2 * margin,
                    focus_->h() * std::abs(at.sy) + 2 * margin);
    ring_->edit_image()->radius = 5;
    ring_->set_active(true);
}

void Keyboard::follow() {
    ui::Node* top = top_layer();
    if (top != layer_) {
        auto was = std::find_if(kept_.begin(), kept_.end(),
                                [top](const Kept& k) { return k.layer == top; });
        if (was != kept_.end()) {
            // Back to a panel under the one that closed: its focus where it was.
            ui::Node* back = was->focus;
            kept_.erase(was, kept_.end());
            layer_ = top;
            auto now = order();
            focus(std::find(now.begin(), now.end(), back) != now.end() ? back : nullptr);
        } else {
            // A panel opened over this one: keep our place, start on its first button (once
            // the keyboard is in use).
            const bool keyed = focus_ != nullptr || keyed_;
            kept_.push_back({layer_, focus_});
            layer_ = top;
            auto now = order();
            focus(keyed && !now.empty() ? now.front() : nullptr);
        }
        return;
    }
    if (focus_) {
        auto now = order();
        if (std::find(now.begin(), now.end(), focus_) == now.end())
            focus(nullptr);
        else
            place_ring();
    }
}

void Keyboard::move(int by) {
    auto now = order();
    if (now.empty()) return focus(nullptr);
    auto it = std::find(now.begin(), now.end(), focus_);
    if (it == now.end()) return focus(by > 0 ? now.front() : now.back());
    long i = (it - now.begin()) + by;
    const long n = static_cast<long>(now.size());
    focus(now[static_cast<size_t>(((i % n) + n) % n)]);
}

bool Keyboard::open_by_letter(char c) {
    if (top_layer() != screen_) return false;
    ui::Node* b = nullptr;
    switch (c) {
        case 's':
            b = zhuye::arry_but.at(+but::open_shop);
            break;
        case 'f':
            b = zhuye::arry_but.at(+but::open_forge);
            break;
        case 'h':
            b = zhuye::arry_but.at(+but::open_help);
            break;
        case 't':
            b = s_.offline.stats_open;
            break;
        case 'o':
            b = s_.extras && s_.extras->settings ? s_.extras->settings->open : nullptr;
            break;
        case 'w':
            b = world_open_key();
            break;
        case 'a':
            if (!s_.chengjiu.panel) return false;
            platform::host().audio().play(globe::g_anniu);
            ChengjiuPanel::show();
            return true;
        default:
            return false;
    }
    return b && host_.press(b);
}

// The panel ring of the two panel keys, in the order of the main screen's letters.
bool Keyboard::step_panels(int by) {
    ui::Node* root = &host_.root();
    // The layer under the root that holds a panel.
    const auto layer_of = [root](ui::Node* n) {
        while (n && n->parent() && n->parent() != root) n = n->parent();
        return n;
    };
    struct Stop {
        ui::Node* layer;
        char letter;
    };
    const std::array<Stop, 4> stops{{{layer_of(zhuye::arry_but.at(+but::shop)), 's'},
                                     {layer_of(zhuye::arry_but.at(+but::forge)), 'f'},
                                     {layer_of(s_.offline.stats), 't'},
                                     {layer_of(s_.chengjiu.panel), 'a'}}};
    // Which of them is open: the topmost shown (the achievements open over the statistics).
    int at = -1;
    auto& layers = root->children();
    for (size_t i = layers.size(); i-- > 0 && at < 0;) {
        if (!shown(*layers[i])) continue;
        for (size_t j = 0; j < stops.size(); ++j)
            if (stops[j].layer == layers[i].get()) at = static_cast<int>(j);
    }
    const int n = static_cast<int>(stops.size());
    const int next = at < 0 ? (by > 0 ? 0 : n - 1) : ((at + by) % n + n) % n;
    // Back to the main screen first, as Esc would go, so the next one opens where its letter
    // works; a layer that will not close (the opening, a cover) leaves everything as it is.
    for (size_t guard = layers.size(); top_layer() != screen_ && guard > 0; --guard)
        if (!close_topmost_panel(host_)) break;
    if (top_layer() != screen_) return false;
    follow();
    return open_by_letter(stops[static_cast<size_t>(next)].letter);
}

bool Keyboard::press(Key k, char letter) {
    follow();
    keyed_ = true;
    bool done = false;
    const bool on_screen = top_layer() == screen_;
    switch (k) {
        case Key::tab:
            move(1);
            done = true;
            break;
        case Key::back_tab:
            move(-1);
            done = true;
            break;
        case Key::enter:
            if (!focus_) {
                // The first press shows where the ring is; a panel with one choice (the
                // opening's start) needs no Tab first.
                auto now = order();
                if (now.size() == 1) {
                    done = host_.press(now.front());
                } else {
                    move(1);
                    done = true;
                }
            } else {
                done = host_.press(focus_);
            }
            break;
        case Key::up:
        case Key::down:
        case Key::left:
        case Key::right: {
            if (on_screen) {
                const but dir = k == Key::up     ? but::map_north
                                : k == Key::down ? but::map_south
                                : k == Key::left ? but::map_west
                                                 : but::map_east;
                done = host_.press(zhuye::arry_but.at(+dir));
            } else {
                move(k == Key::up || k == Key::left ? -1 : 1);
                done = true;
            }
            break;
        }
        case Key::escape:
            done = close_topmost_panel(host_);
            break;
        case Key::letter:
            done = open_by_letter(letter);
            break;
        case Key::next_panel:
        case Key::previous_panel:
            done = step_panels(k == Key::next_panel ? 1 : -1);
            break;
    }
    follow();
    return done;
}

}  // namespace fz::layout
