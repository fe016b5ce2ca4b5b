// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// No-break spaces in labels.
#include "widgets/no_break_space.h"

namespace fz {

void NonBreakingSpaceTextComponent::awake() {
    text = node()->label() ? node() : nullptr;
    // A label that has just woken is built for the first time: treat it as marked.
    on_label_dirty();
}

void NonBreakingSpaceTextComponent::on_label_dirty() {
    if (!text) return;
    const std::string& s = text->text();
    if (s.find(' ') == std::string::npos) return;
    // U+0020 is never part of a longer UTF-8 sequence, so a byte-wise swap is safe. Tabs,
    // line breaks and full-width spaces stay as they are.
    std::string out;
    out.reserve(s.size() + 8);
    for (char c : s) {
        if (c == ' ')
            out += no_breaking_space;
        else
            out += c;
    }
    // Setting the text marks it again; the second call finds no space and stops.
    text->set_text(out);
}

}  // namespace fz
