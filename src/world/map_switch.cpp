// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Moving between maps: free steps onto ordinary maps, boss maps only through the
// challenge panel.
#include "world/map_switch.h"

#include "platform/host.h"
#include "state/changes.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/slots.h"
#include "world/ditu.h"

namespace fz {

void world::qiehuan_ditu(int direction, int& next_in, const std::function<void()>& cz_battle,
                         const std::function<void(int)>& offer_boss) {
    const auto& rows = ditu::ditu_gouzao_sz;
    const auto& c = rows.at(static_cast<size_t>(to_i(juse().ditu_in)));
    int t = c.id_sz.at(static_cast<size_t>(direction));
    // Its button is hidden, but a press that slipped through must not move anywhere.
    if (t < 0) return;
    next_in = t;
    const auto& target = rows.at(static_cast<size_t>(t));
    if (to_i(target.gw_nandu) < 0) {
        offer_boss(t);
        return;
    }
    juse().ditu_in = itext(t);
    Changes::place_changed();
    cz_battle();
    ditu::ditu_dis();
    globe::save();
}

void world::enter_boss_map(int next_in, const std::vector<Node*>& arry_but,
                           const std::function<void()>& cz_battle_boss) {
    // The click sound is played by the wiring before it calls here.
    juse().ditu_in = itext(next_in);
    Changes::place_changed();
    cz_battle_boss();
    ditu::ditu_dis();
    globe::save();
    globe::CanvasGroup_Transform_dis(arry_but.at(+but::boss_panel), 0);
}

}  // namespace fz
