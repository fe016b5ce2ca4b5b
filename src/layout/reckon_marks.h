// The reckoning shown to the player: a coloured mark with its word (能赢, 难赢, 打不过) on
// each neighbour's map button and on the boss panel, with the time a won wave takes.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "battle/reckon.h"
#include "platform/ui.h"
#include "screen/zhuye.h"

namespace fz::layout {

struct ReckonMarks {
    std::array<ui::Node*, 4> neighbours{};  // a mark on each neighbour button
    ui::Node* boss = nullptr;               // the mark on the boss panel
    ui::Node* boss_line = nullptr;          // beside it: what the mark means for this boss
};

ReckonMarks build_reckon_marks(const ScreenLayout& s);
// Shows the reckoning of `map` on `mark` (hidden when there is no map).
void show_reckon_mark(ui::Node* mark, int map);
// Writes the four neighbours' marks and, while the boss panel is open, the boss's.
void show_reckon_marks(const ReckonMarks& m, const ScreenLayout& s);

// The fill of a mark, and the short line the boss panel shows beside it.
ui::Color reckon_colour(ReckonMark m);
std::string reckon_line(const Reckoning& r);
// "12秒" for a wave of 12.3 s; "1分5秒" past a minute.
std::string wave_time_text(double seconds);

}  // namespace fz::layout
