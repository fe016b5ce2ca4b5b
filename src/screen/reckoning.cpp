// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reckonings kept per map, each with the strength it was played for.
#include "screen/reckoning.h"

#include <map>
#include <string>

#include "screen/zhuye.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/slots.h"
#include "world/ditu.h"

namespace fz {

namespace {

// A result is good only while the character's strength text equals the one stored beside it.
struct Kept {
    std::string strength;
    Reckoning r;
};
std::map<int, Kept> g_kept;

// The levels tried on a map for one set of gear and fruit, won or not.
struct Tried {
    std::string gear;
    std::map<int, bool> wins;
};
std::map<int, Tried> g_tried;
// A search asks some thirty levels; a map's record of them is dropped past this many, so
// a long session of level-ups cannot grow it without end.
constexpr size_t kTriedMost = 1024;

// Everything of the record the character's strength is computed from, its level aside.
std::string gear_of(const dang& d) {
    std::string g;
    for (const class_zb& p : d.zhuangbei_sz) g += p.zid + ":" + p.level + ",";
    for (const std::string& b : d.add_sx) g += "/" + b;
    return g;
}

// Everything of the character's record a fight reads.
std::string strength_of(const shuxing_obj& me) {
    // The separators keep neighbouring values apart: attack 1 with health 23 gives "1/23", attack
    // 12 with health 3 gives "12/3". A value that fights start to read must be added here, or old
    // results would be reused after it changes.
    return me.atk + "/" + me.hp + "/" + me.def + "/" + me.sudu + "/" + me.cri + "/" + me.crish +
           "/" + me.xixue + "/" + me.zhenshang + "/" + me.d_swei + "/" + me.fantan;
}

const std::vector<ditu_gouzao>& rows() {
    return ditu::ditu_gouzao_sz;
}

bool is_map(int i) {
    return i >= 0 && static_cast<size_t>(i) < rows().size();
}

// A negative gw_nandu marks a boss map. The index is checked first, so any number may be passed.
bool is_boss(int i) {
    return is_map(i) && to_i(rows()[static_cast<size_t>(i)].gw_nandu) < 0;
}

}  // namespace

Reckoning Reckonings::of_map(int map) {
    // Computed afresh on each call, so a change in strength is noticed without anyone clearing the
    // store.
    shuxing_obj me = zhuye::chushihua_juese();
    std::string strength = strength_of(me);
    auto it = g_kept.find(map);
    if (it != g_kept.end() && it->second.strength == strength) return it->second.r;
    Reckoning r = reckon_map(map, me);
    // One result per map: a new strength overwrites the old one.
    g_kept[map] = {std::move(strength), r};
    return r;
}

std::optional<int> Reckonings::needs_level(int map) {
    const std::string& level = juse().level;
    if (!is_map(map) || !is_int(level)) return std::nullopt;
    const int now = to_i(level);
    Tried& tried = g_tried[map];
    std::string gear = gear_of(globe::cundang_data);
    if (tried.gear != gear || tried.wins.size() > kTriedMost) tried = {std::move(gear), {}};
    auto wins_at = [&](int at) {
        // The level it stands at is the reckoning the screen shows.
        if (at == now) return of_map(map).wins;
        auto it = tried.wins.find(at);
        if (it != tried.wins.end()) return it->second;
        bool w = reckon_map(map, zhuye::juese_at_level(static_cast<float>(at))).wins;
        tried.wins.emplace(at, w);
        return w;
    };
    return reckon_needs_level(now, wins_at);
}

std::optional<int> Reckonings::neighbour(int direction) {
    int here = current_map_index();
    if (!is_map(here) || direction < 0 || direction > 3) return std::nullopt;
    int t = rows()[static_cast<size_t>(here)].id_sz[static_cast<size_t>(direction)];
    if (!is_map(t)) return std::nullopt;
    return t;
}

std::optional<int> Reckonings::boss() {
    const auto& buttons = globe::g_arry_but;
    if (buttons.size() > +but::boss_panel && buttons[+but::boss_panel]->alpha() > 0 &&
        is_boss(zhuye::next_in))
        return zhuye::next_in;
    for (int k = 0; k < 4; ++k)
        if (auto t = neighbour(k); t && is_boss(*t)) return t;
    int here = current_map_index();
    if (is_boss(here)) return here;
    return std::nullopt;
}

void Reckonings::reset() {
    g_kept.clear();
    g_tried.clear();
}

}  // namespace fz
