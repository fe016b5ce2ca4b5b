// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Items: counts in the save (gold is item 0), the item list with its pooled buttons, the
// detail panel and eating fruit; the catalogue is a fixed table (state/tables).
#include "gear/wupin.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "platform/host.h"
#include "state/changes.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/owed_redraws.h"
#include "state/panel_children.h"
#include "state/slots.h"

namespace fz {

namespace {
Node* detail_panel() {
    return globe::g_arry_but.at(+but::item_detail);
}
Node* use_button() {
    return globe::g_arry_but.at(+but::use_item);
}

bool usable(int id) {
    return std::find(wupin::wp_sy_sz.begin(), wupin::wp_sy_sz.end(), id) != wupin::wp_sy_sz.end();
}

// Counts stay 32-bit: a sum beyond that range stops at its end, so that a full purse
// never costs the rest of a victory or the save that follows it.
int32_t saturated(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

std::string& count_of(int id) {
    return globe::cundang_data.wp_sz.at(static_cast<size_t>(id));
}
}  // namespace

void wupin::chushihua_wupin() {
    wp_sy_sz = {+Wid::attack_fruit, +Wid::hp_fruit, +Wid::defence_fruit, +Wid::exp_fruit};
}

void wupin::add_wp(int wid, int add_sz) {
    std::string& count = count_of(wid);
    count = itext(saturated(int64_t{to_i(count)} + add_sz));
}

int64_t wupin::room(int wid) {
    return int64_t{std::numeric_limits<int32_t>::max()} - to_i(count_of(wid));
}

void wupin::tell_gold_full() {
    if (gold_full_told) return;
    gold_full_told = true;
    globe::text_dis_f("金币已满!", 80);
}

void wupin::wupin_dis() {
    // A victory redraws the list for its gold: while time away is played, once at its end.
    if (OwedRedraws::defer(&wupin_dis)) return;
    const auto& counts = globe::cundang_data.wp_sz;
    wp_list.clear();
    // Only catalogue ids are listed: an extra stored counter has no row to show.
    for (size_t i = 0; i < wupin_gouzao_sz.size(); ++i)
        if (to_f(counts.at(i)) > 0) wp_list.push_back(static_cast<int>(i));

    while (wupin_button_sz.size() < wp_list.size()) {
        Node* b = ui::instantiate(*globe::g_arry_but.at(+but::item_template),
                                  globe::g_funqin_sz.at(+box::item_list));
        int pos = static_cast<int>(wupin_button_sz.size());
        b->button->on_click.push_back([pos] {
            platform::host().audio().play(globe::g_anniu);
            wupin_xq(pos);
        });
        wupin_button_sz.push_back(b);
    }
    for (Node* b : wupin_button_sz) b->set_active(false);
    for (size_t i = 0; i < wp_list.size(); ++i) {
        Node* b = wupin_button_sz[i];
        int id = wp_list[i];
        text_of(b, item_text::name)->set_text(wupin_gouzao_sz.at(static_cast<size_t>(id)).name);
        text_of(b, item_text::count)->set_text("X" + counts.at(static_cast<size_t>(id)));
        b->set_active(true);
    }
    globe::g_arry_text.at(+text::gold)->set_text("金币:" + counts.at(+Wid::gold));
    Changes::shelves_changed();
}

void wupin::wupin_xq(int xx) {
    wp_int = xx;
    int id = wp_list.at(static_cast<size_t>(xx));
    const wupin_gouzao& row = wupin_gouzao_sz.at(static_cast<size_t>(id));
    show_detail(detail_panel(), row.name + "X" + count_of(id), row.miaoshu);
    globe::CanvasGroup_Transform_dis(use_button(), usable(id) ? 1 : 0);
}

void wupin::wupin_sy() {
    // The position is read now: whatever item the list holds there is the one used. The
    // forge may have spent the last item the panel shows, and the list ends before it.
    if (wp_int < 0 || static_cast<size_t>(wp_int) >= wp_list.size()) {
        globe::CanvasGroup_Transform_dis(detail_panel(), 0);
        return;
    }
    int id = wp_list[static_cast<size_t>(wp_int)];
    int32_t a = to_i(count_of(id));
    if (a <= 0) {
        globe::text_dis_f("此物品数量不够!", 80);
        return;
    }
    // Every new value is worked out before anything changes, so a bad stored text stops
    // the use with the record as it was.
    auto& d = globe::cundang_data;
    auto& bonus = d.add_sx;
    switch (id) {
        case +Wid::attack_fruit: {
            std::string eaten = itext(saturated(int64_t{to_i(bonus.at(0))} + a));
            add_wp(+Wid::attack_fruit, -a);
            bonus.at(0) = eaten;
            globe::text_dis_f("恭喜!攻击:+" + itext(int64_t{2} * a), 80);
            break;
        }
        case +Wid::hp_fruit: {
            std::string eaten = itext(saturated(int64_t{to_i(bonus.at(1))} + a));
            add_wp(+Wid::hp_fruit, -a);
            bonus.at(1) = eaten;
            globe::text_dis_f("恭喜!血量:+" + itext(int64_t{10} * a), 80);
            break;
        }
        case +Wid::defence_fruit: {
            std::string eaten = gen(to_f(bonus.at(2)) + static_cast<float>(a));
            add_wp(+Wid::defence_fruit, -a);
            bonus.at(2) = eaten;
            globe::text_dis_f("恭喜!防御:+" + gen(0.5f * static_cast<float>(a)), 80);
            break;
        }
        case +Wid::exp_fruit: {
            auto& j = d.juese();
            float x = to_f(jy_threshold(to_i(j.level))) * static_cast<float>(a) * 0.01f;
            std::string jy = gen(to_f(j.jy) + x);
            add_wp(+Wid::exp_fruit, -a);
            j.jy = jy;
            bump(d.away().exp_fruit, a);
            globe::text_dis_f("恭喜!经验:+" + gen(x), 80);
            break;
        }
        default:
            break;
    }
    Changes::strength_changed();
    wupin_dis();
    globe::CanvasGroup_Transform_dis(detail_panel(), 0);
    globe::save();
}

void wupin::reset() {
    wp_sy_sz.clear();
    wp_list.clear();
    wp_int = 0;
    wupin_button_sz.clear();
    gold_full_told = false;
}

}  // namespace fz
