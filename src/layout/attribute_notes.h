// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the numbers mean: a press on a figure of the character panel says in one line what it
// does, and the help panel has a 属性说明 page beside its 玩法.
#pragma once

#include <string>

#include "screen/zhuye.h"

namespace fz::layout {

void build_attribute_notes();
void wire_attribute_notes();

// The line for entry k (1 to 8) of the character panel: 等级, 经验, 攻击, 血量, 速度, 防御,
// 暴击, 吸血.
const std::string& attribute_note(int entry);
// The 属性说明 page of the help panel.
const std::string& attribute_page();

}  // namespace fz::layout
