// The world view: the maps drawn where the map table puts them, with where the character
// stands, the maps it has won, the bosses beaten, the two stage bosses and the reckoning of
// each neighbour it can go to; pressing a neighbour travels there as its direction key does.
// Opened from the map panel.
#pragma once

#include "platform/ui.h"
#include "screen/zhuye.h"

namespace fz::layout {

void build_world_panel();
void wire_world_panel(const ScreenLayout& s);

// The panel, its opening key and the tile of map i (for tests).
ui::Node* world_panel();
ui::Node* world_open_key();
ui::Node* world_tile(int map);
// Redraws the tiles from the record now.
void show_world();

}  // namespace fz::layout
