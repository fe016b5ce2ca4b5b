// The forge: the twelve recipes, the requirement test and the destruction of a piece. The
// screen's zhuye::hecheng, wuqi_hg and wuqi_xiaohui are these.
#pragma once

namespace fz::forge {

// Runs a recipe (0 to 11); a recipe that cannot run says why and changes nothing.
void hecheng(int recipe);
// The bag holds a piece of zid's kind at that kind's maximum level.
bool wuqi_hg(int zid);
// Removes the first bag piece with exactly this id, if any.
void wuqi_xiaohui(int zid);

}  // namespace fz::forge
