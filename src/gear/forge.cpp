// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The forge: six crafts, the 遇强则强 upgrade and the five 绝世好剑 fusions, each a chain
// of tests that either stops with nothing changed or runs to the end and saves.
#include "gear/forge.h"

#include <algorithm>
#include <vector>

#include "gear/wupin.h"
#include "gear/zhuangbei.h"
#include "platform/host.h"
#include "state/changes.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/tables/hecheng_table.h"

namespace fz {

namespace {
using enum RecipeKind;

// The recipe a number names, none for a number outside the table.
const hecheng_gouzao* recipe_row(int recipe) {
    if (recipe < 0 || recipe >= +Recipe::count) return nullptr;
    return &kHechengTable[static_cast<size_t>(recipe)];
}

// A recipe's parts, without the padding.
std::vector<int> parts_of(const hecheng_gouzao& r) {
    std::vector<int> out;
    for (Zid z : r.parts)
        if (z != Zid::none) out.push_back(+z);
    return out;
}

// The id is the row number; at() throws for an id outside the table, negative ones included, since
// the cast makes them huge.
const gouzao_zb& row_of(int zid) {
    return zhuangbei::zhuangbei_gouzao_sz.at(static_cast<size_t>(zid));
}

int count(Wid wid) {
    return to_i(globe::cundang_data.wp_sz.at(static_cast<size_t>(+wid)));
}

std::vector<class_zb>& bag() {
    return globe::cundang_data.zhuangbei_sz;
}

// The first bag piece with exactly this id.
class_zb* find_piece(int zid) {
    for (class_zb& p : bag())
        if (to_i(p.zid) == zid) return &p;
    return nullptr;
}

// Compares kinds, not ids, so a different piece that shares the result's kind also blocks a craft.
bool holds_kind_of(int zid) {
    const std::string& kind = row_of(zid).leixing;
    return std::any_of(bag().begin(), bag().end(), [&](const class_zb& p) {
        return zhuangbei::catalogue_row(p.zid).leixing == kind;
    });
}

void refuse(const std::string& message) {
    globe::text_dis_f(message, 80);
}

// A craft's bag is redrawn by the piece it adds; the upgrade and the fusions redraw it here.
void finish(const std::string& message, bool redraw_bag = true) {
    globe::text_dis_f(message, 80);
    if (redraw_bag) zhuangbei::zhuangbei_dis();
    wupin::wupin_dis();
    globe::save();
}

// "合成失败,金币不足!": the message of any count below what a recipe asks.
std::string short_of(Wid wid) {
    return "合成失败," + wupin::wupin_gouzao_sz.at(static_cast<size_t>(+wid)).name + "不足!";
}

void run_craft(const hecheng_gouzao& r) {
    const std::string& result_name = row_of(+r.result).name;
    auto one_of_a_kind = [&] {
        if (!holds_kind_of(+r.result)) return true;
        refuse("合成失败," + result_name + "只能存在一件!");
        return false;
    };
    if (r.gold > 0 && count(Wid::gold) < r.gold) return refuse(short_of(Wid::gold));
    if (r.stones > 0 && count(r.stone) < r.stones) return refuse(short_of(r.stone));
    if (r.kind_first && !one_of_a_kind()) return;
    for (int zid : parts_of(r))
        if (!forge::wuqi_hg(zid)) return refuse("合成失败," + row_of(zid).name + "不符合要求!");
    if (!r.kind_first && !one_of_a_kind()) return;

    if (r.gold > 0) wupin::add_wp(+Wid::gold, -r.gold);
    if (r.stones > 0) wupin::add_wp(+r.stone, -r.stones);
    for (int zid : parts_of(r)) forge::wuqi_xiaohui(zid);
    zhuangbei::add_zb(itext(+r.result));
    bump(globe::cundang_data.away().crafts);
    platform::host().audio().play(platform::Sound::forge_done);
    finish("合成成功!", false);
}

// The roll won: an upgrade raises the stage held, a fusion replaces it with the result.
void roll_won(const hecheng_gouzao& r) {
    if (r.kind == upgrade) {
        class_zb* piece = find_piece(+r.stage);
        piece->level = itext(to_i(piece->level) + 1);
        Changes::strength_changed();
        bump(globe::cundang_data.away().crafts);
    } else {
        forge::wuqi_xiaohui(+r.stage);
        zhuangbei::add_zb(itext(+r.result));
        bump(globe::cundang_data.away().fusions);
    }
    platform::host().audio().play(platform::Sound::forge_done);
    finish(r.success);
}

// The upgrade and the fusions: the stones, the parts, the stage held and (an upgrade) its
// top, then a roll.
void run_roll(const hecheng_gouzao& r) {
    if (r.stones > 0 && count(r.stone) < r.stones) return refuse(short_of(r.stone));
    for (int zid : parts_of(r))
        if (!forge::wuqi_hg(zid)) return refuse(r.bad_part);
    const class_zb* held = find_piece(+r.stage);
    if (!held) return refuse(r.not_found);
    if (r.kind == upgrade && to_i(held->level) >= to_i(row_of(+r.stage).max_level))
        return refuse(r.at_top);

    // The parts and the stones are spent whatever the roll; removing a part may move the
    // stage held in the bag.
    for (int zid : parts_of(r)) forge::wuqi_xiaohui(zid);
    if (r.stones > 0) wupin::add_wp(+r.stone, -r.stones);
    if (platform::host().random().range(0, 2) == 1) return roll_won(r);
    bump(globe::cundang_data.away().forge_fails);
    platform::host().audio().play(platform::Sound::forge_fail);
    finish(r.failure);
}

// The first bag piece of zid's kind, which the requirement test looks at.
const class_zb* kind_piece(int zid) {
    const std::string& kind = row_of(zid).leixing;
    for (const class_zb& p : bag())
        if (zhuangbei::catalogue_row(p.zid).leixing == kind) return &p;
    return nullptr;
}

void want_count(std::vector<std::string>& out, Wid wid, int need) {
    int have = count(wid);
    if (have >= need) return;
    const std::string& name = wupin::wupin_gouzao_sz.at(static_cast<size_t>(+wid)).name;
    out.push_back(name + "差" + itext(int64_t{need} - have));
}

// A piece not held by its name; one held below the level wanted with its level.
void want_piece(std::vector<std::string>& out, int zid) {
    // Uses the same test as the forge itself, so a piece is listed exactly when it would be
    // refused.
    if (forge::wuqi_hg(zid)) return;
    const gouzao_zb& row = row_of(zid);
    const class_zb* p = kind_piece(zid);
    out.push_back(p ? row.name + "Lv" + p->level + "/" + row.max_level : row.name);
}
}  // namespace

std::vector<std::string> forge::missing_parts(int recipe) {
    std::vector<std::string> out;
    const hecheng_gouzao* r = recipe_row(recipe);
    if (!r) return out;
    if (r->gold > 0) want_count(out, Wid::gold, r->gold);
    if (r->stones > 0) want_count(out, r->stone, r->stones);
    if (r->kind == craft && holds_kind_of(+r->result))
        out.push_back("已有" + row_of(+r->result).name);
    for (int zid : parts_of(*r)) want_piece(out, zid);
    if (r->kind == craft) return out;
    const gouzao_zb& stage = row_of(+r->stage);
    const class_zb* held = find_piece(+r->stage);
    if (!held)
        out.push_back(stage.name);
    else if (r->kind == upgrade && to_i(held->level) >= to_i(stage.max_level))
        out.push_back(stage.name + "已满级");
    return out;
}

// The first bag piece of the wanted kind decides alone, by reaching the wanted row's max_level;
// with none of that kind the answer is false.
bool forge::wuqi_hg(int zid) {
    const gouzao_zb& wanted = row_of(zid);
    for (const class_zb& p : bag())
        if (zhuangbei::catalogue_row(p.zid).leixing == wanted.leixing)
            return to_i(p.level) >= to_i(wanted.max_level);
    return false;
}

// Removes one piece, the first with exactly this id, and does nothing when there is none. Pointers
// and iterators into the bag must be fetched again afterwards.
void forge::wuqi_xiaohui(int zid) {
    auto& b = bag();
    auto it =
        std::find_if(b.begin(), b.end(), [&](const class_zb& p) { return to_i(p.zid) == zid; });
    if (it == b.end()) return;
    b.erase(it);
    Changes::strength_changed();
}

void forge::hecheng(int recipe) {
    const hecheng_gouzao* r = recipe_row(recipe);
    if (r && r->kind == craft) return run_craft(*r);
    if (r) return run_roll(*r);
    wupin::wupin_dis();
    globe::save();
}

}  // namespace fz
