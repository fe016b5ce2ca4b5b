// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Which control a pointer lands on, and the press that follows: pointer down and up reach
// the pressed control's behaviours, the click fires on release over the same button.
#pragma once

#include "platform/host.h"
#include "platform/ui.h"

namespace fz::front {

// The topmost (last drawn) button at the design-space point whose panel groups all take
// input. A shown panel that carries an image shields what lies under it: a point on it
// hits nothing below. Hidden panels neither take presses nor shield. nullptr: no button.
ui::Node* hit_test(ui::Node& root, float x, float y);

class Pointer {
  public:
    // A pointer went down at a design-space point.
    void down(ui::Node& root, float x, float y);
    // It was released there: the pressed button is clicked when the point is still on it.
    // Gives true when a click went through.
    bool up(platform::Host& host, ui::Node& root, float x, float y);
    // The window lost the pointer (focus gone, say): release without clicking.
    void cancel();
    ui::Node* pressed() const { return pressed_; }

  private:
    ui::Node* pressed_ = nullptr;
};

}  // namespace fz::front
