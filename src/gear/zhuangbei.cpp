// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Equipment: acquiring pieces, the six-slot bag, the detail panel and selling; the
// catalogue is a fixed table (state/tables).
#include "gear/zhuangbei.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "gear/wupin.h"
#include "state/changes.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/owed_redraws.h"
#include "state/panel_children.h"
#include "state/slots.h"

namespace fz {

// Keeps the bag in the save record and draws it, with a piece's slot being its position in that
// vector. Pieces enter through add_zb, which adds a level 1 piece or raises one already held, or
// through put_back, which restores a whole piece. They leave here through zhuangbei_cs, which
// sells the position last opened by zhuangbei_xq. Each successful change reports the new strength
// before the slots are redrawn. Only the sale saves by itself; after add_zb or put_back that is
// left to the caller.
const std::array<std::string, 8> zhuangbei::shuxing_name{"攻击", "防御", "血量",         "吸血",
                                                         "暴击", "速度", "敌方三维加成", "真伤"};
// Catalogue ids of the pieces that gain a level when acquired again. They are compared as text, so
// an id must be spelled exactly as here.
const std::array<std::string, 6> zhuangbei::shengji_name{"0", "1", "2", "11", "12", "13"};

namespace {
constexpr size_t kSlots = 6;
constexpr int kSalePerLevel = 80;

Node* detail_panel() {
    return globe::g_arry_but.at(+but::gear_detail);
}

// Multiplies in 64 bits so that a huge stored level throws instead of wrapping: level 3 gives 240,
// while level 26843546 would give 2147483680 and is refused.
int32_t sale_price(const class_zb& piece) {
    int64_t price = int64_t{to_i(piece.level)} * kSalePerLevel;
    if (price > std::numeric_limits<int32_t>::max())
        throw std::out_of_range("sale price leaves the 32-bit range: " + itext(price));
    return static_cast<int32_t>(price);
}
}  // namespace

// A negative id turns into a huge index, so at() throws for it just as for one past the end.
const gouzao_zb& zhuangbei::catalogue_row(const std::string& zid) {
    return zhuangbei_gouzao_sz.at(static_cast<size_t>(to_i(zid)));
}

// True means the bag changed, by a new piece or a level; the shop takes its gold only then. A
// second copy of a piece that does not level is refused without a message.
bool zhuangbei::add_zb(const std::string& zid) {
    const gouzao_zb& r = catalogue_row(zid);
    auto& bag = globe::cundang_data.zhuangbei_sz;
    auto held =
        std::find_if(bag.begin(), bag.end(), [&](const class_zb& p) { return p.zid == zid; });
    if (held != bag.end()) {
        if (std::find(shengji_name.begin(), shengji_name.end(), zid) == shengji_name.end())
            return false;
        int32_t level = to_i(held->level);
        if (level >= to_i(r.max_level)) {
            globe::text_dis_f("已达上限", 80);
            return false;
        }
        held->level = itext(int64_t{level} + 1);
        Changes::strength_changed();
        globe::text_dis_f(held->name + "等级:+1", 80);
        zhuangbei_dis();
        return true;
    }
    // Tested only after the held case, so a full bag can still raise a piece it holds.
    if (bag.size() > kSlots - 1) {
        globe::text_dis_f("装备满了!", 80);
        return false;
    }
    class_zb piece;
    piece.zid = zid;
    piece.level = "1";
    piece.name = r.name;
    piece.jy = "0";
    bag.push_back(piece);
    Changes::strength_changed();
    zhuangbei_dis();
    return true;
}

// Gives the text of the refusal, or nullopt when the piece fits. It compares kinds, not ids as
// add_zb does, so a different piece of the same kind also blocks the return.
std::optional<std::string> zhuangbei::refuses_back(const std::string& zid) {
    const std::string& kind = catalogue_row(zid).leixing;
    for (const class_zb& p : globe::cundang_data.zhuangbei_sz)
        if (catalogue_row(p.zid).leixing == kind) return "已经拥有" + p.name + ",不能回购";
    if (globe::cundang_data.zhuangbei_sz.size() > kSlots - 1) return "装备满了!";
    return std::nullopt;
}

bool zhuangbei::put_back(const class_zb& piece) {
    if (auto no = refuses_back(piece.zid)) {
        globe::text_dis_f(*no, 80);
        return false;
    }
    // The piece keeps its level and experience, and goes to the end of the bag.
    globe::cundang_data.zhuangbei_sz.push_back(piece);
    Changes::strength_changed();
    zhuangbei_dis();
    return true;
}

void zhuangbei::zhuangbei_dis() {
    // Growth weapons level up in fights: while time away is played, drawn once at its end.
    if (OwedRedraws::defer(&zhuangbei_dis)) return;
    auto slots = globe::g_arry_image.at(+image::bag)->buttons();
    auto paint = [&](size_t k, int pz, const std::string& name, const std::string& level) {
        Node* slot = slots.at(k);
        image_of(slot, slot_image::tint)->set_color(globe::clo_sz_zb.at(static_cast<size_t>(pz)));
        image_of(slot, slot_image::frame)
            ->set_color(globe::clo_sz_zb_k.at(static_cast<size_t>(pz)));
        text_of(slot, slot_text::name)->set_text(name);
        text_of(slot, slot_text::level)->set_text(level);
    };
    // Every slot is blanked first, or one freed by a removal would go on showing its old piece.
    for (size_t k = 0; k < kSlots; ++k) paint(k, 0, "", "");
    const auto& bag = globe::cundang_data.zhuangbei_sz;
    for (size_t j = 0; j < bag.size(); ++j)
        paint(j, catalogue_row(bag[j].zid).pz, bag[j].name, "Lv " + bag[j].level);
    Changes::shelves_changed();
}

void zhuangbei::zhuangbei_xq(int xx) {
    const auto& bag = globe::cundang_data.zhuangbei_sz;
    if (xx < 0 || static_cast<size_t>(xx) >= bag.size()) return;
    const class_zb& piece = bag[static_cast<size_t>(xx)];
    const gouzao_zb& r = catalogue_row(piece.zid);
    int32_t level = to_i(piece.level);

    std::string title = piece.name + " Lv " + piece.level;
    if (level >= to_i(r.max_level)) title += "(已满级)";
    std::string body;
    if (piece.jy != "0") body += "升级经验:" + piece.jy + "/" + r.need_jy + "\n";
    // Bonuses grow linearly with level: a catalogue value of 5 shows as +15 at level 3.
    for (size_t k = 0; k < r.add_sx.size(); ++k)
        if (r.add_sx[k] != "0")
            body += shuxing_name.at(k) + ":+" + itext(int64_t{to_i(r.add_sx[k])} * level) + "\n";
    body += "出售获得金币:" + itext(int64_t{level} * kSalePerLevel) + "G\n";

    // Remembers a position, not a piece, so the sale checks it against the bag again.
    int_zhuangbei = xx;
    show_detail(detail_panel(), title, body);
}

void zhuangbei::zhuangbei_cs() {
    auto& bag = globe::cundang_data.zhuangbei_sz;
    if (int_zhuangbei < 0 || static_cast<size_t>(int_zhuangbei) >= bag.size()) {
        // The piece shown is gone: nothing to sell.
        globe::CanvasGroup_Transform_dis(detail_panel(), 0);
        return;
    }
    auto at = bag.begin() + int_zhuangbei;
    // Worked out before gold or bag is touched, so a throw here leaves both as they were.
    int32_t price = sale_price(*at);
    if (wupin::room(+Wid::gold) < price) {
        // The purse cannot take the price: the piece is kept rather than sold for less.
        globe::text_dis_f("金币已满,无法出售!", 80);
        return;
    }
    wupin::add_wp(+Wid::gold, price);
    globe::text_dis_f("获得金币:+" + itext(price), 80);
    bag.erase(at);
    Changes::strength_changed();
    zhuangbei_dis();
    wupin::wupin_dis();
    // Saved once the gold is in and the piece is out, so the record holds both halves of the sale.
    globe::save();
    globe::CanvasGroup_Transform_dis(detail_panel(), 0);
}

void zhuangbei::reset() {
    int_zhuangbei = 0;
}

}  // namespace fz
