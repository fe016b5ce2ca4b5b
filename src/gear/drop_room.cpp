// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The bag's answer to a piece, without the piece.
#include "gear/drop_room.h"

#include <algorithm>

#include "gear/zhuangbei.h"
#include "state/globe.h"
#include "state/numtext.h"

namespace fz {

namespace {
// The bag's slots, as zhuangbei.cpp fills them.
constexpr size_t kSlots = 6;
}  // namespace

BagRefusal bag_refusal(const std::string& zid) {
    const gouzao_zb& row = zhuangbei::catalogue_row(zid);
    const auto& bag = globe::cundang_data.zhuangbei_sz;
    auto held =
        std::find_if(bag.begin(), bag.end(), [&](const class_zb& p) { return p.zid == zid; });
    if (held != bag.end()) {
        const auto& levelling = zhuangbei::shengji_name;
        bool grows = std::find(levelling.begin(), levelling.end(), zid) != levelling.end();
        return grows && to_i(held->level) < to_i(row.max_level) ? BagRefusal::none
                                                                : BagRefusal::held;
    }
    return bag.size() >= kSlots ? BagRefusal::full : BagRefusal::none;
}

}  // namespace fz
