// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What is within reach, on the panels that trade: each shop offer with the level held out of
// its cap, its lock and its price in the warning colour when the gold is short; each forge
// recipe with whether it can be made now and everything it lacks; what "满级" means; the
// buy-back of the piece just sold; and panels that show a figure the player changed at once
// (the character panel after fruit, gear, a purchase, a sale or the forge; how many items a
// use took; what a boss victory paid).
#pragma once

#include <string>

#include "platform/ui.h"
#include "screen/zhuye.h"

namespace fz::layout {

// Built into a screen just built, before start-up; wired after start-up has wired the game's
// own buttons (so their handlers run first).
void build_reach_panels();
void wire_reach_panels();
// The boss victory's banner over the battle field (null before the panels are built): the
// fight's numbers keep off it.
ui::Node* boss_victory_mark();

// The texts the marks show, for tests and for the panels alike.
std::string offer_status_text(int offer);   // "Lv 3/25", "未拥有 · 上限25", "已满级 25/25"
std::string forge_status_text(int recipe);  // "可以合成" or "缺:…"

// The piece sold last this session, which 回购 gives back at its sale price.
struct SoldPiece {
    std::string zid, level, name, jy;
    int price = 0;
};
// Buys the piece just sold back: true when it is back in the bag.
bool buy_back();

inline constexpr const char* kMaxLevelNote = "满级:装备已升到它的最高等级,不能再升级,可用于合成";

}  // namespace fz::layout
