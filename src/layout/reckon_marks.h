// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reckoning shown to the player: a coloured mark with its word (能赢, 难赢, 打不过) on
// each neighbour's map button and on the boss panel, with the time a won wave takes, and for
// a map it loses the level it would need.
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

// A mark: a pill in the losing colour with an empty word, hidden until a reckoning is shown.
ui::Node* reckon_pill(ui::Node* parent, const std::string& name, float x, float y, float w, float h,
                      float size);
ReckonMarks build_reckon_marks();
// Shows the reckoning of `map` on `mark` (hidden when there is no map); `with_need`: a lost
// map's mark says the level it needs instead of its word.
void show_reckon_mark(ui::Node* mark, int map, bool with_need);
// Writes the four neighbours' marks and, while the boss panel is open, the boss's.
void show_reckon_marks(const ReckonMarks& m);

// The fill of a mark, and the short line the boss panel shows beside it: for a lost boss,
// the level it needs (`needs_level`, none when no level up to the cap wins).
ui::Color reckon_colour(ReckonMark m);
std::string reckon_line(const Reckoning& r, std::optional<int> needs_level);
// The mark's word: "能赢", "难赢", "打不过"; for a lost map whose need is known and under a
// thousand, "需Lv300".
std::string mark_word(const Reckoning& r, std::optional<int> needs_level);
// "12秒" for a wave of 12.3 s; "1分5秒" past a minute.
std::string wave_time_text(double seconds);

}  // namespace fz::layout
