// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A late-game player, for the benchmarks and the window-load script: level 595 on the last
// ordinary map with its drops full, the last 绝世好剑 (life steal and true damage) and the
// growth weapons still growing, so a fight shows every kind of floating text.
#pragma once

#include <string>
#include <vector>

#include "gear/zhuangbei.h"
#include "state/globe.h"
#include "state/numtext.h"

namespace fz::bench {

inline constexpr int kLateMap = 29;  // the last ordinary map

// Turns the live record of a booted game into the late-game one and saves it.
inline void make_late_game() {
    auto& d = globe::cundang_data;
    auto& me = d.juese();
    me.level = "595";
    me.ditu_in = itext(kLateMap);
    me.jy = "5210.0";
    auto piece = [](int zid, const char* level, const char* jy) {
        class_zb p;
        p.zid = itext(zid);
        p.level = level;
        p.name = zhuangbei::zhuangbei_gouzao_sz.at(static_cast<size_t>(zid)).name;
        p.jy = jy;
        return p;
    };
    // 绝世好剑Ⅵ, 遇强则强, and the four growth weapons halfway up.
    d.zhuangbei_sz = {piece(20, "1", "0"), piece(9, "1", "0"),  piece(3, "5", "12"),
                      piece(5, "5", "31"), piece(7, "4", "44"), piece(14, "5", "7")};
    d.wp_sz.at(0) = "2845120";
    for (size_t i = 2; i < d.wp_sz.size(); ++i) d.wp_sz[i] = itext(static_cast<int>(3 * i + 1));
    d.add_sx = {"140", "120", "65"};
    // Every map gave all it can (the cap follows the map one stands on): the drop notice
    // comes instead of fruit.
    for (auto& counters : d.diaoluo)
        for (auto& c : counters.ls_sz) c = itext(kLateMap + 6);
    d.jieduan = "2";
    d.tt = 182340;
    globe::save();
}

}  // namespace fz::bench
