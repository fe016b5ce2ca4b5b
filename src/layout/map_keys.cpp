// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout/map_keys.h"

namespace fz::layout {

namespace {
constexpr float kLine = kKeyLine;
constexpr float kMarkW = 114, kMarkH = 34;
// Between the title row (its lowest edge at 102) and the advice line (its top at -123).
constexpr float kRowH = 46, kMiddleH = 122;
}  // namespace

MapKeyLines map_key_lines(size_t k) {
    MapKeyLines m;
    if (k < 2) {
        // The longest of each at the standard size: "北", a name of 130 units, "首领 Lv
        // 2750.0" of 191, "需Lv129" of 105; four units between them.
        const float w = 496;
        m.key = {0, k == 0 ? 78.0f : -96.0f, w, kRowH};
        m.one_line = true;
        m.tag = {-w / 2 + 20, 0, 32, kLine};
        m.name = {-w / 2 + 40 + 66, 0, 132, kLine};
        m.level = {-w / 2 + 176 + 98, 0, 196, kLine};
        m.mark = {w / 2 - 6 - kMarkW / 2, 0, kMarkW, kMarkH};
        return m;
    }
    const float w = 244;
    m.key = {k == 2 ? -126.0f : 126.0f, -9, w, kMiddleH};
    m.tag = {-w / 2 + 22, 40, 34, kLine};
    m.name = {18, 40, w - 48, kLine};
    m.level = {0, 0, w - 16, kLine};
    m.mark = {0, -40, kMarkW, kMarkH};
    return m;
}

void fit_key_line(ui::Node* label) {
    if (!label || !label->label()) return;
    // A wrapped label is set smaller until it is no higher than its box; its floor keeps
    // the standard size.
    label->edit_label()->wrap = true;
    label->edit_label()->min_size = 28;
}

}  // namespace fz::layout
