// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The forge: the twelve recipes, the requirement test and the destruction of a piece. The
// screen's zhuye::hecheng, wuqi_hg and wuqi_xiaohui are these.
#pragma once

#include <string>
#include <vector>

namespace fz::forge {

// Everything recipe sz lacks now, in the order its tests run, each a short text for the
// player: gold or stones short ("金币差700"), a piece held below the level wanted ("铁剑Lv3/25"),
// a piece not held (its name), the result's kind already held ("已有吞虹剑"), 遇强则强 at its
// top ("遇强则强已满级"); empty when it can be made now.
std::vector<std::string> missing_parts(int recipe);

// Runs a recipe (0 to 11); a recipe that cannot run says why and changes nothing.
void hecheng(int recipe);
// The bag holds a piece of zid's kind at that kind's maximum level.
bool wuqi_hg(int zid);
// Removes the first bag piece with exactly this id, if any.
void wuqi_xiaohui(int zid);

}  // namespace fz::forge
