// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The marks of the reckoning: a pill in the mark's colour with its word.
#include "layout/reckon_marks.h"

#include <cmath>

#include "layout/layout_kit.h"
#include "layout/map_keys.h"
#include "screen/reckoning.h"
#include "state/numtext.h"
#include "state/panel_children.h"
#include "state/slots.h"
#include "world/ditu.h"

namespace fz::layout {

namespace {
using namespace kit;

// Deep enough that the white word reads on each at 4.5:1.
constexpr Color kWinFill = rgb(36, 110, 58);
constexpr Color kCloseFill = rgb(150, 96, 16);
constexpr Color kLoseFill = rgb(196, 58, 48);
// Four digits would not fit; the boss panel, where nearly all such needs are, says them.
constexpr int kMarkNeedBelow = 1000;
}  // namespace

Node* reckon_pill(Node* parent, const std::string& name, float x, float y, float w, float h,
                  float size) {
    Node* p = image(parent, name, x, y, w, h, kLoseFill, Shape::rounded, h / 2);
    image(p, name + "_edge", 0, 0, w, h, rgb(255, 255, 255, 0.55f), Shape::frame, 2);
    label(p, name + "_word", 0, 0, w - 8, h - 4, "", size, rgb(255, 255, 255), Align::center, true);
    p->set_active(false);
    return p;
}

Color reckon_colour(ReckonMark m) {
    switch (m) {
        case ReckonMark::wins:
            return kWinFill;
        case ReckonMark::close:
            return kCloseFill;
        case ReckonMark::loses:
            break;
    }
    return kLoseFill;
}

std::string wave_time_text(double seconds) {
    auto s = static_cast<int64_t>(std::lround(seconds));
    if (s < 1) s = 1;
    if (s < 60) return itext(s) + "秒";
    return itext(s / 60) + "分" + (s % 60 ? itext(s % 60) + "秒" : "");
}

std::string reckon_line(const Reckoning& r, std::optional<int> needs_level) {
    switch (r.mark) {
        case ReckonMark::wins:
            return "每波约" + wave_time_text(*r.wave_seconds);
        case ReckonMark::close:
            return "胜负难料,每波约" + wave_time_text(*r.wave_seconds);
        case ReckonMark::loses:
            break;
    }
    if (!needs_level) return "升到 Lv " + itext(kReckonLevelCap) + " 也打不过";
    return "还打不过,需 Lv " + itext(*needs_level);
}

std::string mark_word(const Reckoning& r, std::optional<int> needs_level) {
    if (r.mark != ReckonMark::loses || !needs_level || *needs_level >= kMarkNeedBelow)
        return reckon_word(r.mark);
    return "需Lv" + itext(*needs_level);
}

ReckonMarks build_reckon_marks() {
    ReckonMarks m;
    // Each inside its own key (map_keys.h): north's and south's at the right end of their
    // one line, west's and east's on a line of their own under the level. A lost map's mark
    // says the level it needs ("需Lv300") instead of its word: the key has no room for a
    // second label at a readable size, and the red already says the character loses.
    for (size_t k = 0; k < 4; ++k) {
        Node* b = zhuye::arry_but.at(+but::map_north + k);
        const KeySpot at = map_key_lines(k).mark;
        m.neighbours[k] = reckon_pill(b, b->name + "_mark", at.x, at.y, at.w, at.h, 28);
        // The word's line may stand over the pill's rim: a line of text is higher than it.
        Node* word = m.neighbours[k]->labels().at(0);
        word->set_size(word->w(), kKeyLine);
        fit_key_line(word);
    }
    // The boss panel's mark is built with the panel.
    Node* boss = zhuye::arry_but.at(+but::boss_panel);
    m.boss = text_of(boss, boss_text::mark)->parent();
    m.boss_line = text_of(boss, boss_text::mark_line);
    return m;
}

void show_reckon_mark(Node* mark, int map, bool with_need) {
    if (!mark) return;
    if (map < 0 || static_cast<size_t>(map) >= ditu::ditu_gouzao_sz.size()) {
        mark->set_active(false);
        return;
    }
    Reckoning r = Reckonings::of_map(map);
    mark->set_active(true);
    mark->set_color(reckon_colour(r.mark));
    std::optional<int> need;
    if (with_need && !r.wins) need = Reckonings::needs_level(map);
    mark->labels().at(0)->set_text(mark_word(r, need));
}

void show_reckon_marks(const ReckonMarks& m) {
    for (size_t k = 0; k < 4; ++k) {
        auto t = Reckonings::neighbour(static_cast<int>(k));
        show_reckon_mark(m.neighbours[k], t ? *t : -1, true);
    }
    if (m.boss && zhuye::arry_but.at(+but::boss_panel)->alpha() > 0) {
        // The panel has room for both: the word on the mark, the level beside it.
        show_reckon_mark(m.boss, zhuye::next_in, false);
        const Reckoning r = Reckonings::of_map(zhuye::next_in);
        m.boss_line->set_text(
            reckon_line(r, r.wins ? std::nullopt : Reckonings::needs_level(zhuye::next_in)));
    }
}

}  // namespace fz::layout
