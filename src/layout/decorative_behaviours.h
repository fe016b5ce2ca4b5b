// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The decorative behaviours of the screen design: press scaling on the buttons one presses
// (and on the list entries), no-break spaces and a title gradient.
#pragma once

#include "screen/zhuye.h"

namespace fz::layout {

// Attaches them to the controls of a screen just built (before start-up runs).
void decorate();

}  // namespace fz::layout
