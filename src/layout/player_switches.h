// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The comforts around the game: the player's two switches kept in the choices file, and
// Esc closing the panel on top.
#pragma once

#include "platform/host.h"
#include "screen/zhuye.h"

namespace fz::layout {

// Reads the game's kept choices into the screen's switches, which keep each change there
// from then on (a --mute start shows the sound off without changing what is kept).
void set_up_comforts(const ScreenLayout& s, bool mute);

// Closes the topmost shown panel the way a player would (a press on its shade, or on its
// close button where the shade does not close it). Does nothing when none is open, and
// never closes the opening panel or the age-check cover. Gives true when it closed one.
bool close_topmost_panel(platform::Host& host);

}  // namespace fz::layout
