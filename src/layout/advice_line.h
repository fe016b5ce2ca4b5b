// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The advice line at the foot of the map panel (下一步: the step screen/advice.h works out),
// and the boss panel's warning of a drop the bag would refuse. Pressing the line takes the
// step: a map it names is travelled to through its compass key, the forge opens for a
// recipe, the boss panel for a boss.
#pragma once

#include "platform/ui.h"
#include "screen/advice.h"
#include "screen/zhuye.h"

namespace fz::layout {

void build_advice_line();
void wire_advice_line();

// The line's key, its label and the boss panel's warning (for tests).
ui::Node* advice_key();
ui::Node* advice_label();
ui::Node* boss_drop_warning();
// The advice the line shows, and how many times it was worked out.
const Advice& advice_shown();
uint64_t advice_computations();
// Works the advice out again and writes the line and the warning now.
void show_advice();

}  // namespace fz::layout
