// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// 自动撤退, the player's switch in the map panel: after three defeats in a row on a map the
// character moves back to the last ordinary map where it won a wave, and a message says so.
// Off unless the player turns it on; the choice is kept in the choices file.
#pragma once

#include <optional>

#include "screen/zhuye.h"

namespace fz::layout {

inline constexpr int kRetreatAfter = 3;

// Builds the switch into the map panel and the watcher of the fights.
void build_retreat();
// Reads the kept choice and wires the switch (after start-up).
void wire_retreat(const ScreenLayout& s);

struct Retreat {
    static bool on();
    static void set(bool on);  // and keeps it in the choices file
    // The map a retreat now would lead to, if any.
    static std::optional<int> target();
    static int defeats_in_a_row();
};

}  // namespace fz::layout
