// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The whole game by keyboard: Tab and Shift+Tab move a focus ring through the buttons of
// the topmost panel in reading order, Enter or Space presses the focused one, the arrows
// travel to a neighbouring map on the main screen (and move the ring on a panel), letters
// open the main panels (and the world view), Esc closes the panel on top, and the two panel keys
// step through the shop, the forge, the statistics and the achievements. A panel opened puts the
// focus on its first button; closing it gives the focus back where it was. The window (keys and
// gamepad) only forwards keys.
#pragma once

#include <memory>
#include <vector>

#include "platform/host.h"
#include "screen/zhuye.h"

namespace fz::layout {

enum class Key {
    tab,
    back_tab,
    enter,
    left,
    right,
    up,
    down,
    escape,
    letter,
    next_panel,  // the shop, forge, statistics, achievements in turn, wrapping round
    previous_panel,
};

class Keyboard {
  public:
    // Builds the focus ring over everything under the host's root.
    Keyboard(platform::Host& host, const ScreenLayout& s);
    ~Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // A key went down (`letter` names the letter, lower case); true when it did something.
    bool press(Key k, char letter = 0);
    // The button the ring is on, or none.
    ui::Node* focused() const { return focus_; }
    // The buttons Tab goes through now, in reading order.
    std::vector<ui::Node*> order() const;
    // The topmost panel now: the root's last shown layer, or the main screen.
    ui::Node* top_layer() const;
    // Follows what the mouse or the game did meanwhile: a panel opened or closed, a focused
    // button gone. Called by press() and on every tick by the ring.
    void follow();
    ui::Node* ring() const { return ring_; }

  private:
    void focus(ui::Node* b);
    void move(int by);
    bool open_by_letter(char c);
    bool step_panels(int by);
    void place_ring();

    platform::Host& host_;
    ScreenLayout s_;
    ui::Node* screen_ = nullptr;
    ui::Node* ring_ = nullptr;
    ui::Node* focus_ = nullptr;
    ui::Node* layer_ = nullptr;  // the topmost layer at the last look
    bool keyed_ = false;         // a key was used: panels that open get the ring
    struct Kept {
        ui::Node* layer;
        ui::Node* focus;
    };
    std::vector<Kept> kept_;  // the focus of each layer under the top one
    // The ring's watcher reaches this through it; it outlives neither.
    std::shared_ptr<Keyboard*> self_;
};

}  // namespace fz::layout
