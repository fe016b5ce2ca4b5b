// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The screen's palette: ink-blue night, bronze and warm gold, cinnabar for the buttons that
// act. Every part of the screen design takes its colours from here.
#pragma once

#include "platform/ui.h"

namespace fz::layout::palette {

using ui::Color;

constexpr Color rgb(int r, int g, int b, float a = 1) {
    return Color{r / 255.0f, g / 255.0f, b / 255.0f, a};
}
constexpr Color darker(Color c, float k) {
    return Color{c.r * k, c.g * k, c.b * k, c.a};
}
// `top` laid over the opaque `under`, as one opaque colour: a translucent overlay on a
// surface that never changes costs a blend per pixel on every frame for nothing.
constexpr Color over(Color top, Color under) {
    return Color{top.r * top.a + under.r * (1 - top.a), top.g * top.a + under.g * (1 - top.a),
                 top.b * top.a + under.b * (1 - top.a), 1};
}

constexpr Color kText = rgb(238, 234, 222);  // the text colour of the whole screen
constexpr Color kBackdrop = rgb(20, 22, 31);
constexpr Color kPanel = rgb(36, 40, 56);
constexpr Color kPanelDeep = rgb(28, 31, 44);
constexpr Color kPanelEdge = rgb(214, 176, 102, 0.30f);
constexpr Color kRow = rgb(44, 49, 68);         // every other row of a list on a panel
constexpr Color kCardEdge = rgb(157, 134, 91);  // the frame of a time-away card
constexpr Color kGold = rgb(236, 194, 98);
constexpr Color kGoldPale = rgb(246, 226, 170);
constexpr Color kMuted = rgb(164, 168, 186);
constexpr Color kDanger = rgb(255, 150, 128);  // a map too strong for the character
constexpr Color kRed = rgb(182, 66, 48);
constexpr Color kBlue = rgb(58, 100, 152);
constexpr Color kBronze = rgb(118, 82, 54);
constexpr Color kShade = rgb(6, 7, 12, 0.80f);      // under a panel opened on the screen
constexpr Color kShadeDeep = rgb(6, 7, 12, 0.86f);  // under a time-away card
constexpr Color kClear = rgb(0, 0, 0, 0);
constexpr Color kDim = rgb(0, 0, 0, 0.42f);
constexpr Color kGloss = rgb(255, 255, 255, 0.07f);
constexpr Color kCard = rgb(44, 48, 66);
constexpr Color kFieldSky = rgb(30, 40, 54);  // the battle panel
constexpr Color kFieldGround = rgb(38, 46, 36);
constexpr Color kFieldHill = rgb(40, 56, 62);

}  // namespace fz::layout::palette
