// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// globe's panel switch and the floating message pool: a message reuses an idle copy of the
// template label or adds one, and floats by the floating-text behaviour (widgets).
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/log.h"
#include "state/globe.h"
#include "state/panel_children.h"
#include "state/slots.h"
#include "state/tally.h"
#include "widgets/floating_text.h"

namespace fz {

void globe::CanvasGroup_Transform_dis(Node* obj, int shown) {
    if (!obj->group())
        throw std::logic_error("panel switch on a control without panel group: " + obj->name);
    auto& g = *obj->edit_group();
    bool on = shown != 0;
    g.alpha = on ? 1.0f : 0.0f;
    g.interactable = on;
    g.blocks = on;
}

namespace {
constexpr int kMessageTicks = 60;
constexpr float kMessageRise = 1.5f;

void place_message(Node* copy, const std::string& str, float yy, int ticks, float rise) {
    text_of(copy, message_text::text)->set_text(str);
    copy->edit_pos() = {0, yy, 0};
    auto* td = copy->get<text_dis>();
    if (!td) throw std::logic_error("message template has no floating behaviour");
    td->y_qs = yy;
    td->max_jc = ticks;
    td->rise = rise;
}

// A copy showing a message that must be read, longer than the ordinary ones.
bool lasting(const Node* copy) {
    const auto* td = copy->get<text_dis>();
    return td && td->max_jc > kMessageTicks;
}
}  // namespace

void globe::text_dis_f(const std::string& str, float yy) {
    text_dis_f(str, yy, kMessageTicks, kMessageRise);
}

void globe::text_dis_f(const std::string& str, float yy, int ticks, float rise) {
    platform::log_debug("{}", yy);
    // Time away is played unwatched: its messages would only pile up unseen.
    if (AwayClock::catching_up) return;
    // When each copy was last given a message, to find the one shown longest.
    static std::vector<uint64_t> shown;
    static uint64_t shows = 0;
    if (texts_list.empty()) shown.clear();  // a reset dropped the pool
    shown.resize(texts_list.size());
    auto show = [&](size_t i) {
        Node* copy = texts_list[i];
        place_message(copy, str, yy, ticks, rise);
        copy->edit_group()->alpha = 1;
        copy->edit_group()->interactable = false;
        copy->edit_group()->blocks = false;
        shown[i] = ++shows;
    };
    for (size_t i = 0; i < texts_list.size(); ++i) {
        if (texts_list[i]->alpha() == 0.0f) return show(i);
    }
    // Every copy is in use: a flood of messages (a refused purchase pressed thousands of
    // times) must not grow the pool that every tick moves, nor its walk above.
    if (texts_list.size() >= kMostMessages) {
        // The oldest ordinary one; a lasting one only when every copy is lasting.
        size_t oldest = texts_list.size();
        for (size_t i = 0; i < texts_list.size(); ++i)
            if (!lasting(texts_list[i]) &&
                (oldest == texts_list.size() || shown[i] < shown[oldest]))
                oldest = i;
        if (oldest == texts_list.size())
            oldest =
                static_cast<size_t>(std::min_element(shown.begin(), shown.end()) - shown.begin());
        // Its motion starts again, as a copy hidden by its own tick would.
        if (auto* td = texts_list[oldest]->get<text_dis>()) td->jc = 0;
        return show(oldest);
    }
    Node* copy =
        ui::instantiate(*g_arry_text.at(+text::message_template), g_funqin_sz.at(+box::messages));
    texts_list.push_back(copy);
    shown.push_back(++shows);
    place_message(copy, str, yy, ticks, rise);
}

}  // namespace fz
