// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The drop-progress line under the map, refreshed with the map display and after a drop.
#include "world/drop_line.h"

#include <string>

#include "state/globe.h"
#include "state/numtext.h"
#include "state/slots.h"
#include "state/tables/wupin_table.h"
#include "world/ditu.h"

namespace fz {

namespace {
const ditu_gouzao& map_row(int i) {
    return ditu::ditu_gouzao_sz.at(static_cast<size_t>(i));
}

const std::string& item_name(int wid) {
    return kWupinTable.at(static_cast<size_t>(wid)).name;
}
}  // namespace

std::vector<int> world::ret_srt() {
    int m = to_i(juse().ditu_in);
    int n = to_i(globe::bat_ditu_in);
    int cap = m + 6;
    // Drops draw on the fight's map, but the line tells the player about the map they stand
    // on: before the first lay-out of a session the fight's map is still map 0.
    const auto& fight = globe::cundang_data.diaoluo.at(static_cast<size_t>(n)).ls_sz;
    const auto& shown = globe::cundang_data.diaoluo.at(static_cast<size_t>(m)).ls_sz;
    std::string line;
    std::vector<int> open;
    bool shown_open = false;
    for (int i = 0; i < 4; ++i) {
        const std::string& c = shown.at(static_cast<size_t>(i));
        line += item_name(i + 2) + ":" + c + "/" + itext(cap) + "\n";
        if (to_i(c) < cap) shown_open = true;
        if (to_i(fight.at(static_cast<size_t>(i))) < cap) open.push_back(i);
    }
    line += shown_open ? "当前地图掉落[未满]" : "当前地图掉落[已满]";
    if (to_i(map_row(m).gw_nandu) < 0) line.clear();
    globe::g_arry_text.at(+text::drop_progress)->set_text(line);
    return open;
}

}  // namespace fz
