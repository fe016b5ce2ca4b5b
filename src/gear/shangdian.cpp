// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The shop: six offers on pooled list buttons, the offer detail and buying.
#include "gear/shangdian.h"

#include "gear/wupin.h"
#include "gear/zhuangbei.h"
#include "platform/host.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/panel_children.h"
#include "state/slots.h"
#include "state/tables/wupin_table.h"

namespace fz {

namespace {
Node* list_panel() {
    return globe::g_arry_but.at(+but::shop);
}
Node* detail_panel() {
    return globe::g_arry_but.at(+but::offer_detail);
}

// An offer the record's stage has not opened yet. The stage is read only for an offer that
// asks for one.
bool locked(const shangdian_gouzao& offer) {
    return offer.jieduan > 0 && to_i(globe::cundang_data.jieduan) < offer.jieduan;
}

int gold() {
    return to_i(globe::cundang_data.wp_sz.at(+Wid::gold));
}

void say(const std::string& message) {
    globe::text_dis_f(message, 0);
}
}  // namespace

void shangdian::shangdian_dis() {
    while (shangdian_button_sz.size() < shangdian_gouzao_sz.size()) {
        Node* b = ui::instantiate(*globe::g_arry_but.at(+but::offer_template),
                                  globe::g_funqin_sz.at(+box::shop_list));
        int pos = static_cast<int>(shangdian_button_sz.size());
        b->button->on_click.push_back([pos] { shangdian_xq(pos); });
        shangdian_button_sz.push_back(b);
    }
    for (Node* b : shangdian_button_sz) b->set_active(false);
    for (size_t i = 0; i < shangdian_gouzao_sz.size(); ++i) {
        const shangdian_gouzao& offer = shangdian_gouzao_sz[i];
        Node* b = shangdian_button_sz[i];
        b->set_active(true);
        text_of(b, offer_text::name)->set_text(offer.name);
        text_of(b, offer_text::attr)->set_text(offer.add_str);
        text_of(b, offer_text::price)->set_text(offer.jiage + "G");
    }
    globe::CanvasGroup_Transform_dis(list_panel(), 1);
}

void shangdian::shangdian_xq(int x) {
    const shangdian_gouzao& offer = shangdian_gouzao_sz.at(static_cast<size_t>(x));
    gm_int = x;
    show_detail(detail_panel(), offer.name, offer.miaoshu);
}

void shangdian::shangdian_goumai() {
    const shangdian_gouzao& offer = shangdian_gouzao_sz.at(static_cast<size_t>(gm_int));
    if (locked(offer)) return say("需要通关魔*曹操才能购买!");
    int price = to_i(offer.jiage);
    if (gold() < price) return say("金币不足!");

    if (zhuangbei::add_zb(itext(+offer.piece))) {
        wupin::add_wp(+Wid::gold, -price);
        wupin::wupin_dis();
        platform::host().audio().play(platform::Sound::purchase);
        say("购买成功!");
    } else if (reach(gm_int).bag_full) {
        // A new piece with no room: the bag has said it is full, and the shop says so too. A
        // piece at its cap is refused by the bag alone: "背包已满!" would not be why.
        say("背包已满!");
    }
    globe::save();
}

OfferReach shangdian::reach(int offer) {
    const shangdian_gouzao& o = shangdian_gouzao_sz.at(static_cast<size_t>(offer));
    const std::string zid = itext(+o.piece);
    const auto& d = globe::cundang_data;
    OfferReach r;
    r.cap = to_i(zhuangbei::catalogue_row(zid).max_level);
    for (const class_zb& p : d.zhuangbei_sz)
        if (p.zid == zid) {
            r.owned = to_i(p.level);
            break;
        }
    r.locked = locked(o);
    r.gold_short = gold() < to_i(o.jiage);
    r.bag_full = r.owned == 0 && d.zhuangbei_sz.size() > 5;
    return r;
}

void shangdian::reset() {
    shangdian_button_sz.clear();
    gm_int = 0;
}

}  // namespace fz
