// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The one holder of shared game state: the live save record, the battle board, the
// published screen controls and the fixed tables.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/ui.h"
#include "state/dang.h"

namespace fz {

using ui::Node;

struct globe {
    static inline bool battle_bool = false;
    static inline std::vector<std::vector<Node*>> battle_sz;
    static inline std::array<float, 4> xishu{4, 1, 20, 2};
    // The screen's controls, indexed by the slots of state/slots.h: the screen design fills
    // them, and zhuye names the same arrays arry_but, arry_image, arry_text and funqin_sz.
    static inline std::vector<Node*> g_arry_but;
    static inline std::vector<Node*> g_arry_image;
    static inline std::vector<Node*> g_arry_text;
    static inline std::vector<Node*> g_funqin_sz;
    static inline std::vector<Node*> texts_list;
    static inline std::string cunjia_jiami = "1";
    static inline dang cundang_data;
    static inline platform::Sound g_anniu = platform::Sound::click;
    static inline platform::Sound g_attack = platform::Sound::attack;
    static const std::array<std::string, 6> gonglve;
    static const std::array<ui::Color, 5> clo_sz_zb;
    static const std::array<ui::Color, 5> clo_sz_zb_k;
    static const std::array<std::string, 88> jy_sz;
    static inline std::string bat_ditu_in = "0";

    // Writes the live record through the save store; while saves are held, does nothing.
    static void save();
    static inline int save_holds = 0;
    // Another game holds the data folder now: this session writes no more saves.
    static inline bool saves_stopped = false;
    // Floating message at height yy (globe_panels.cpp).
    static void text_dis_f(const std::string& str, float yy);
    // One that must be read (an achievement): shown `ticks` ticks, drifting `rise` a tick,
    // and the last a flood of messages takes over.
    static void text_dis_f(const std::string& str, float yy, int ticks, float rise);
    // Show (shown != 0) or hide (shown == 0) a control carrying a panel group.
    static void CanvasGroup_Transform_dis(Node* obj, int shown);

    // Back to the state before start-up (one way to reset, used by tests).
    static void reset();
};

// Holds back the saves of everything done while it lives (hours of victories played as time
// away); the holder saves once at the end, or not at all.
class HeldSaves {
  public:
    HeldSaves() { ++globe::save_holds; }
    ~HeldSaves();
    HeldSaves(const HeldSaves&) = delete;
    HeldSaves& operator=(const HeldSaves&) = delete;
};

// Experience needed to leave `level`. The table ends at level 88; beyond it the last
// threshold holds, so a character past the table keeps levelling at that pace.
const std::string& jy_threshold(int level);

// The save record's character, which start-up guarantees.
inline juese_data& juse() {
    return globe::cundang_data.juese();
}

// The map a character stands on: its index in the map table, or -1 where ditu_in names
// none (start-up sets such a record right, so in play it is always a map).
int map_index(const juese_data& j);
// The map the save record's character stands on, likewise.
inline int current_map_index() {
    return map_index(juse());
}

}  // namespace fz
