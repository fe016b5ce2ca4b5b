// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main-screen controller: start-up, button wiring, the fixed tick, and the
// operations of the battle director, the map moves and the forge, which forward to the
// subsystems that do the work (zhuye_ops.cpp).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/ui.h"
#include "screen/chengjiu_panel.h"
#include "screen/offline.h"
#include "state/globe.h"
#include "state/shuxing_obj.h"

namespace fz::layout {
struct ScreenExtras;
}

namespace fz {

using ui::Node;

// What the screen design hands the controller beyond the control arrays, which it fills in
// place (zhuye::arry_but and the rest).
struct ScreenLayout {
    // The design's own controls beyond the slots; the logic never reads them.
    std::shared_ptr<layout::ScreenExtras> extras;
    // Named controls outside the arrays.
    OfflineControls offline;
    ChengjiuControls chengjiu;
};

struct zhuye {
    static inline platform::Sound anniu = platform::Sound::click;
    static inline platform::Sound attack = platform::Sound::attack;
    static inline std::string url;
    // Whether start-up asks `url` for the time at all; off, time away goes by the machine's
    // clock alone and nothing leaves the machine.
    static inline bool time_page = true;
    // The screen's controls: globe's arrays, which the controller publishes under these names.
    static inline std::vector<Node*>& arry_but = globe::g_arry_but;
    static inline std::vector<Node*>& arry_image = globe::g_arry_image;
    static inline std::vector<Node*>& arry_text = globe::g_arry_text;
    static inline std::vector<Node*>& funqin_sz = globe::g_funqin_sz;
    static inline bool shiming = true;
    static inline int next_in = 0;
    static inline int jc_int = 0;
    static inline int jc_int2 = 0;
    static inline int bat_int = 0;

    // Start-up with the screen design's controls.
    static void start(const ScreenLayout& layout);
    static void chushihua();
    static void reload_cundang();
    static void reload_juese();
    static void fixed_tick();
    // Sets the hint line from a random hint (never the last one).
    static void draw_hint();

    // Character attributes (attributes.cpp).
    static shuxing_obj chushihua_juese();
    // The same at level L, the record's own level aside: what the character would be with
    // everything else as it is. Reads the record, changes nothing.
    static shuxing_obj juese_at_level(float L);
    static void juese_xinxi(const shuxing_obj& record);

    // Battle director (battle/setup.cpp, handed the controls and the character).
    static void bat_guancha();
    static void bat_choose_battle();
    static void cz_battle();
    static void cz_battle_boss();
    static void chishuhua_battle(int e_b);
    static shuxing_obj chushihua_enemy();
    static std::string suiji_shu(std::vector<std::string>& shuzu);

    // Map switch (world/map_switch.cpp, handed next_in and the fight) and the boss challenge.
    static void qiehuan_ditu(int direction);
    static void enter_boss_map();

    // Forge (gear/forge.cpp).
    static void hecheng(int k);
    static bool wuqi_hg(int zid);
    static void wuqi_xiaohui(int zid);

    // Network time and the age check (outside/), with the login flow that ends in it.
    static void net_work();
    static void shimingrenzheng();
    static void shiming_fun();

    // Back to the state before start-up: every game class, for tests.
    static void reset_all();
};

}  // namespace fz
