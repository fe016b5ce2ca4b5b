// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the bag would take a piece now, asked before a fight instead of learnt after it.
#pragma once

#include <string>

namespace fz {

enum class BagRefusal {
    none,  // zhuangbei::add_zb would take it: a new piece with a slot free, or a level up
    full,  // a new piece and all six slots taken
    held,  // one of a kind already held, or a levelling piece held at its top level
};

// What the bag says now to piece `zid` (a catalogue id), by add_zb's own rules; changes
// nothing and shows nothing.
BagRefusal bag_refusal(const std::string& zid);

}  // namespace fz
