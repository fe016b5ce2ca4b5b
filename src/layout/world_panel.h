// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The world view: every map by its number and name, in the order the road meets them, with
// where the character stands, the maps it has won, the bosses beaten, the two stage bosses
// and the reckoning of each neighbour it can go to; pressing a neighbour travels there as its
// direction key does. Opened from the map panel.
#pragma once

#include <string>

#include "platform/ui.h"
#include "screen/zhuye.h"

namespace fz::layout {

void build_world_panel();
void wire_world_panel(const ScreenLayout& s);

// The panel, its opening key, the entry of map i and the mark on it (for tests).
ui::Node* world_panel();
ui::Node* world_open_key();
ui::Node* world_tile(int map);
ui::Node* world_mark(int map);
// The word the mark of map i shows, empty when it shows none.
std::string world_word(int map);
// Redraws the tiles from the record now.
void show_world();

}  // namespace fz::layout
