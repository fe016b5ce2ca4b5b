// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The screen design: every control slot of the main screen, built under a root node.
// Design space is 1080 x 1920 units, origin at the centre, y up.
#pragma once

#include "platform/ui.h"
#include "screen/zhuye.h"

namespace fz::layout {

inline constexpr float kDesignW = 1080;
inline constexpr float kDesignH = 1920;

// The battle panel's monster grid: cards kMonsterW wide, kMonsterPitch apart; the row rests
// at kRowRest of the panel, having come in over the last few units (the director's own
// positions are 540 and kRowHome, squeezed by the rail to kRailSqueeze of that).
inline constexpr float kMonsterW = 180;
inline constexpr float kMonsterPitch = 188;
inline constexpr float kRowRest = 226;
inline constexpr float kRowHome = 260;
inline constexpr float kRailSqueeze = 8.0f / 280;

// Builds the whole screen under `root` and hands back the control arrays.
ScreenLayout build_screen(ui::Node& root);

// Handlers of the design's own controls (the stage message's close button), attached after
// start-up has wired the game's buttons.
void wire_design_controls();

}  // namespace fz::layout
