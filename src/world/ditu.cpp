// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The world map display: the current map and its neighbours; the table of maps is
// fixed (state/tables).
#include "world/ditu.h"

#include "state/globe.h"
#include "state/numtext.h"
#include "state/panel_children.h"
#include "state/slots.h"
#include "world/drop_line.h"

namespace fz {

namespace {
// A stored index outside the table (a damaged save) would stop every fight and map move;
// such a character is brought back to the first map.
size_t current_index() {
    auto& in = juse().ditu_in;
    if (is_int(in)) {
        int i = to_i(in);
        if (i >= 0 && static_cast<size_t>(i) < ditu::ditu_gouzao_sz.size())
            return static_cast<size_t>(i);
    }
    in = "0";
    return 0;
}
}  // namespace

void ditu::ditu_dis() {
    size_t i = current_index();
    const auto& c = ditu_gouzao_sz[i];
    globe::g_arry_text.at(+text::map_label)
        ->set_text(c.name + " ID:" + itext(static_cast<int64_t>(i) + 1));
    text_of(globe::g_arry_but.at(+but::map_here), map_key_text::name)->set_text(c.name);
    for (size_t k = 0; k < 4; ++k) {
        Node* nb = globe::g_arry_but.at(+but::map_north + k);
        int t = c.id_sz[k];
        if (t == -1) {
            globe::CanvasGroup_Transform_dis(nb, 0);
            continue;
        }
        globe::CanvasGroup_Transform_dis(nb, 1);
        text_of(nb, map_key_text::name)->set_text(ditu_gouzao_sz.at(static_cast<size_t>(t)).name);
    }
    world::ret_srt();
}

}  // namespace fz
