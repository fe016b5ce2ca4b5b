// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Judging the achievements: the figures come from the record alone, so a record from before
// the achievements (or one restored from elsewhere) earns at once what it already holds.
#include "state/chengjiu.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>

#include "platform/host.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/slots.h"
#include "state/tables/ditu_table.h"
#include "state/tables/hecheng_table.h"
#include "state/tables/zhuangbei_table.h"
#include "state/tally.h"

namespace fz {

namespace {
constexpr int kTicksPerSecond = 50;
constexpr float kAnnounceAt = -300;
// A map's four fruit counters, each dropping up to the map's index plus six.
constexpr size_t kFruitKinds = 4;
constexpr int64_t kFruitCapOverMap = 6;
// Four seconds, nearly still: read whenever the player glances up.
constexpr int kAnnounceTicks = 4 * kTicksPerSecond;
constexpr float kAnnounceRise = 0.25f;
// What a piece in the bag tells of the past: the bosses whose drops (or whose drops' crafts)
// it took. The forge work it shows comes from the recipes (forge_work).
struct Evidence {
    int zid;
    std::array<int, 4> bosses;  // -1: none
};
constexpr Evidence kEvidence[] = {
    {3, {30, -1, -1, -1}},   // 泣血
    {4, {30, -1, -1, -1}},   // 吞虹剑
    {5, {31, -1, -1, -1}},   // 狂骨
    {6, {31, -1, -1, -1}},   // 磐石
    {7, {32, -1, -1, -1}},   // 迅捷
    {8, {32, -1, -1, -1}},   // 追月弓
    {9, {30, 31, 32, 33}},   // 遇强则强, with 龙魂晶石
    {10, {30, 31, 32, 33}},  // 龙胆
    {14, {35, -1, -1, -1}},  // 方天戟
    {15, {35, -1, -1, -1}},  // 绝世好剑
    {16, {35, 36, -1, -1}},  // 绝世好剑Ⅱ, with 融合石
    {17, {35, 36, -1, -1}}, {18, {35, 36, -1, -1}}, {19, {35, 36, -1, -1}}, {20, {35, 36, -1, -1}},
};

std::vector<size_t> g_pending;
int g_ticks = 0;

// A count the record keeps as text, none below 0: a hand-edited "-5" is nothing done, and a
// float past every integer is the most there can be.
int64_t whole(const std::string& s) {
    if (is_int(s)) return std::max<int64_t>(0, to_i64(s));
    if (is_num(s)) return saturating_i64(std::max(0.0f, std::floor(to_f(s))));
    return 0;
}

int64_t item(const dang& d, size_t i) {
    return i < d.wp_sz.size() ? whole(d.wp_sz[i]) : 0;
}

// The map the record's character stands on; the first where it names none.
int current_map(const dang& d) {
    return d.juse ? std::max(0, map_index(*d.juse)) : 0;
}

// A set of maps, bit i for map i of the table.
using MapSet = std::bitset<kDituCount>;

void add(MapSet& set, int64_t m) {
    if (m >= 0 && static_cast<size_t>(m) < set.size()) set.set(static_cast<size_t>(m));
}

void add(MapSet& set, const std::optional<std::vector<int64_t>>& list) {
    if (list)
        for (int64_t m : *list) add(set, m);
}

const TimeAndTotals& figures_of(const dang& d) {
    static const TimeAndTotals kNone;
    return d.lixian ? *d.lixian : kNone;
}

// The maps every walk from map 0 to a map crosses, map 0 and that map included, for each
// map: a map lies on every walk to `m` when, without it, no walk over the grid reaches `m`.
// The table fixes them, so they are found once.
const std::array<MapSet, kDituCount>& routes() {
    static const std::array<MapSet, kDituCount> kRoutes = [] {
        std::array<MapSet, kDituCount> out;
        for (MapSet& r : out) r.set(0);
        for (size_t cut = 1; cut < kDituTable.size(); ++cut) {
            MapSet seen;
            seen.set(0);
            std::vector<size_t> todo{0};
            while (!todo.empty()) {
                size_t at = todo.back();
                todo.pop_back();
                for (int t : kDituTable[at].id_sz)
                    if (t >= 0 && static_cast<size_t>(t) != cut &&
                        !seen.test(static_cast<size_t>(t))) {
                        seen.set(static_cast<size_t>(t));
                        todo.push_back(static_cast<size_t>(t));
                    }
            }
            for (size_t m = 0; m < out.size(); ++m)
                if (!seen.test(m)) out[m].set(cut);
        }
        return out;
    }();
    return kRoutes;
}

// The boss map whose drop is the item `wid`, -1 when none or several drop it (a boss whose
// drop chance is 0 drops nothing).
int boss_dropping(size_t wid) {
    int found = -1;
    for (size_t m = 0; m < kDituTable.size(); ++m) {
        const ditu_gouzao& r = kDituTable[m];
        if (!r.boss() || r.diao_style != "wp" || !is_int(r.diao_id) || to_i(r.diao_id) < 0 ||
            static_cast<size_t>(to_i(r.diao_id)) != wid || !is_int(r.diao_lv) ||
            to_i(r.diao_lv) <= 0)
            continue;
        if (found >= 0) return -1;
        found = static_cast<int>(m);
    }
    return found;
}

// Maps the record shows were stood on: every map on the way to where the character stands,
// every map where a wave was won and every map whose fruit was dropped.
MapSet implied_maps(const dang& d) {
    MapSet out = routes()[static_cast<size_t>(current_map(d))];
    // A map where a wave was won was stood on.
    for (int w = 0; static_cast<size_t>(w) < kDituTable.size(); ++w)
        if (won_map(figures_of(d), w)) add(out, w);
    for (size_t i = 0; i < d.diaoluo.size() && i < kDituTable.size(); ++i)
        for (const std::string& n : d.diaoluo[i].ls_sz)
            if (n != "0" && whole(n) > 0) add(out, static_cast<int64_t>(i));
    return out;
}

MapSet beaten_bosses(const dang& d) {
    MapSet out;
    // A wave won on a boss map is its boss beaten.
    for (int m = 0; static_cast<size_t>(m) < kDituTable.size(); ++m)
        if (kDituTable[static_cast<size_t>(m)].boss() && won_map(figures_of(d), m)) add(out, m);
    int stage = is_int(d.jieduan) ? to_i(d.jieduan) : 0;
    if (stage >= 1) add(out, kDituStageOneEnd);
    if (stage >= 2) add(out, kDituStageTwoEnd);
    for (const class_zb& p : d.zhuangbei_sz)
        for (const Evidence& e : kEvidence)
            if (is_int(p.zid) && to_i(p.zid) == e.zid)
                for (int b : e.bosses) add(out, b);
    // A boss counted as won is beaten.
    for (int m = 0; m < kDituCount; ++m)
        if (boss_wins(figures_of(d), m) > 0) add(out, m);
    // An item only one boss drops, held, is that boss beaten.
    for (size_t wid = 0; wid < d.wp_sz.size(); ++wid)
        if (item(d, wid) > 0) add(out, boss_dropping(wid));
    return out;
}

// What a piece in the bag proves of the forge: the crafts that made it and its parts, and
// the fusions its family took to reach it. An upgrade's piece is the one it raised, so the
// craft that made that piece is all it proves.
struct ForgeWork {
    int64_t crafts = 0;
    int64_t fusions = 0;
};

ForgeWork work_behind(Zid zid, int depth) {
    ForgeWork w;
    // Every recipe makes a piece of pieces made before it: no chain is longer than the table.
    if (zid == Zid::none || depth > +Recipe::count) return w;
    for (const hecheng_gouzao& r : kHechengTable) {
        if (r.result != zid || r.kind == RecipeKind::upgrade) continue;
        for (Zid part : r.parts) {
            ForgeWork p = work_behind(part, depth + 1);
            w.crafts += p.crafts;
            w.fusions += p.fusions;
        }
        ForgeWork held = work_behind(r.stage, depth + 1);
        w.crafts += held.crafts + (r.kind == RecipeKind::craft ? 1 : 0);
        w.fusions += held.fusions + (r.kind == RecipeKind::fusion ? 1 : 0);
        break;
    }
    return w;
}

ForgeWork forge_work(int zid) {
    static const auto kWork = [] {
        std::array<ForgeWork, +Zid::count> out;
        for (int z = 0; z < +Zid::count; ++z)
            out[static_cast<size_t>(z)] = work_behind(static_cast<Zid>(z), 0);
        return out;
    }();
    return zid >= 0 && zid < +Zid::count ? kWork[static_cast<size_t>(zid)] : ForgeWork{};
}

struct Figures {
    int64_t level = 0, maps = 0, crafts = 0, fusions = 0, fruit = 0, capped = 0;
    int64_t drops = 0, drained = 0;
    MapSet bosses;
};

// What the fights dropped is what the maps' fruit counters hold; a map whose counters all
// stand at the cap it has while the character stands on it (its index plus six) gives no
// more.
void count_drops(const dang& d, Figures& f) {
    for (size_t m = 0; m < d.diaoluo.size() && m < kDituTable.size(); ++m) {
        const auto& counters = d.diaoluo[m].ls_sz;
        bool full = !kDituTable[m].boss() && counters.size() >= kFruitKinds;
        for (size_t k = 0; k < counters.size() && k < kFruitKinds; ++k) {
            const int64_t n = whole(counters[k]);
            f.drops = saturating_add(f.drops, n);
            full = full && n >= static_cast<int64_t>(m) + kFruitCapOverMap;
        }
        if (full) ++f.drained;
    }
}

Figures figures(const dang& d, const MapSet& implied) {
    Figures f;
    const TimeAndTotals& x = figures_of(d);
    f.level = d.juse ? whole(d.juse->level) : 0;
    MapSet maps = implied;
    add(maps, x.maps);
    f.maps = static_cast<int64_t>(maps.count());
    f.bosses = beaten_bosses(d);
    int64_t crafts = 0, fusions = 0;
    for (const class_zb& p : d.zhuangbei_sz) {
        if (!is_int(p.zid)) continue;
        int zid = to_i(p.zid);
        const ForgeWork w = forge_work(zid);
        crafts += w.crafts;
        fusions = std::max(fusions, w.fusions);
        if (zid >= 0 && static_cast<size_t>(zid) < kZhuangbeiTable.size() &&
            whole(p.level) >= whole(kZhuangbeiTable[static_cast<size_t>(zid)].max_level))
            ++f.capped;
    }
    f.crafts = std::max(x.crafts.value_or(0), crafts);
    f.fusions = std::max(x.fusions.value_or(0), fusions);
    for (const std::string& n : d.add_sx) f.fruit = saturating_add(f.fruit, whole(n));
    f.fruit = saturating_add(f.fruit, x.exp_fruit.value_or(0));
    count_drops(d, f);
    return f;
}

int64_t measure(const chengjiu_gouzao& row, const dang& d, const Figures& f) {
    const TimeAndTotals& x = figures_of(d);
    switch (row.measure) {
        case Measure::kills:
            return x.kills;
        case Measure::gold:
            return x.gold;
        case Measure::level:
            return f.level;
        case Measure::maps:
            return f.maps;
        case Measure::boss:
            return row.map >= 0 && f.bosses.test(static_cast<size_t>(row.map)) ? 1 : 0;
        case Measure::crafts:
            return f.crafts;
        case Measure::fusions:
            return f.fusions;
        case Measure::fruit:
            return f.fruit;
        case Measure::capped:
            return f.capped;
        case Measure::away_hours:
            return x.away_seconds / 3600;
        case Measure::unbeaten: {
            // A last defeat after the clock (a record from elsewhere) is no time unbeaten.
            int64_t since = x.unbeaten_since.value_or(0), span = 0;
            if (__builtin_sub_overflow(int64_t{d.tt}, since, &span) || span < 0) return 0;
            return span / 3600;
        }
        case Measure::defeats:
            return x.defeats;
        case Measure::forge_fails:
            return x.forge_fails.value_or(0);
        case Measure::purse:
            return item(d, 0);
        case Measure::played_hours:
            return std::max<int64_t>(0, d.tt) / 3600;
        case Measure::boss_wins:
            return boss_wins(x, row.map);
        case Measure::drops:
            return f.drops;
        case Measure::drained:
            return f.drained;
    }
    return 0;
}

const EarnedAt* earned_entry(const dang& d, const char* id) {
    if (!d.lixian || !d.lixian->earned) return nullptr;
    for (const EarnedAt& e : *d.lixian->earned)
        if (e.id == id) return &e;
    return nullptr;
}

// Keeps the maps the record shows in its own list, so a walk back to the start keeps them.
void keep_maps(dang& d, const MapSet& implied) {
    MapSet kept;
    kept.set(0);
    add(kept, figures_of(d).maps);
    const MapSet missing = implied & ~kept;
    for (size_t m = 0; m < missing.size(); ++m)
        if (missing.test(m)) note(d.away().maps, static_cast<int64_t>(m));
}

// Which rows the record has earned, by position in the catalogue.
std::array<const EarnedAt*, kChengjiuCount> earned_rows(const dang& d) {
    std::array<const EarnedAt*, kChengjiuCount> out{};
    if (!d.lixian || !d.lixian->earned) return out;
    for (const EarnedAt& e : *d.lixian->earned)
        for (size_t i = 0; i < kChengjiuCount; ++i)
            if (!out[i] && e.id == kChengjiuTable[i].id) {
                out[i] = &e;
                break;
            }
    return out;
}

void announce() {
    if (g_pending.empty() || (chengjiu::quiet && chengjiu::quiet())) return;
    // A screen without its message pool (a test's bare record) keeps them waiting.
    if (globe::g_arry_text.size() <= +text::message_template ||
        globe::g_funqin_sz.size() <= +box::messages)
        return;
    const chengjiu_gouzao& first = kChengjiuTable[g_pending.front()];
    std::string text = std::string("获得成就:") + first.name;
    if (g_pending.size() > 1) text += " 等" + itext(static_cast<int64_t>(g_pending.size())) + "项";
    g_pending.clear();
    // Over the character and map panels, clear of the fight's own numbers.
    globe::text_dis_f(text, kAnnounceAt, kAnnounceTicks, kAnnounceRise);
    platform::host().audio().play(chengjiu::sound);
}
}  // namespace

std::string chengjiu::Line::name() const {
    return row->hidden && !earned ? "？？？" : row->name;
}

std::string chengjiu::Line::miaoshu() const {
    return row->hidden && !earned ? "隐藏成就,达成后揭晓" : row->miaoshu;
}

void chengjiu::judge() {
    dang& d = globe::cundang_data;
    if (!d.juse) return;  // the bare record before start-up
    const MapSet implied = implied_maps(d);
    keep_maps(d, implied);
    // A record from before the achievements that lost fights has no date of its last
    // defeat: the time without one starts now.
    if (d.lixian && d.lixian->defeats > 0 && !d.lixian->unbeaten_since)
        d.lixian->unbeaten_since = d.tt;
    const Figures f = figures(d, implied);
    const auto done = earned_rows(d);
    for (size_t i = 0; i < kChengjiuTable.size(); ++i) {
        const chengjiu_gouzao& row = kChengjiuTable[i];
        if (done[i] || measure(row, d, f) < row.goal) continue;
        auto& list = d.away().earned;
        if (!list) list.emplace();
        list->push_back({row.id, AwayClock::estimate(), d.tt});
        g_pending.push_back(i);
        unseen = true;
    }
    announce();
}

void chengjiu::tick() {
    // Time away is played hours at a time: a judgement every ten seconds of it is as good.
    if (++g_ticks < (AwayClock::catching_up ? 10 * kTicksPerSecond : kTicksPerSecond)) return;
    g_ticks = 0;
    judge();
}

std::vector<chengjiu::Line> chengjiu::lines() {
    const dang& d = globe::cundang_data;
    const Figures f = figures(d, implied_maps(d));
    const auto earned = earned_rows(d);
    std::vector<Line> done, open;
    for (size_t i = 0; i < kChengjiuCount; ++i) {
        const chengjiu_gouzao& row = kChengjiuTable[i];
        Line l;
        l.row = &row;
        l.goal = row.goal;
        l.progress = std::clamp<int64_t>(measure(row, d, f), 0, row.goal);
        if (const EarnedAt* e = earned[i]) {
            l.earned = true;
            l.when = *e;
            l.progress = row.goal;
        }
        (l.earned ? done : open).push_back(l);
    }
    done.insert(done.end(), open.begin(), open.end());
    return done;
}

std::vector<chengjiu::Line> chengjiu::nearest(size_t n) {
    std::vector<Line> open;
    for (const Line& l : lines())
        if (!l.earned && !l.row->hidden && l.goal > 0) open.push_back(l);
    // A rounded quotient: two equal shares (5 of 10, 50 of 100) round alike and keep the
    // catalogue's order.
    auto share = [](const Line& l) {
        return static_cast<long double>(l.progress) / static_cast<long double>(l.goal);
    };
    auto nearer = [&](const Line& a, const Line& b) { return share(a) > share(b); };
    std::stable_sort(open.begin(), open.end(), nearer);
    if (open.size() > n) open.resize(n);
    return open;
}

int64_t chengjiu::progress(const chengjiu_gouzao& row) {
    const dang& d = globe::cundang_data;
    return measure(row, d, figures(d, implied_maps(d)));
}

bool chengjiu::earned(const chengjiu_gouzao& row) {
    return earned_entry(globe::cundang_data, row.id) != nullptr;
}

size_t chengjiu::pending() {
    return g_pending.size();
}

std::vector<std::string> chengjiu::pending_names() {
    std::vector<std::string> out;
    for (size_t i : g_pending) out.emplace_back(kChengjiuTable[i].name);
    return out;
}

void chengjiu::reset() {
    g_pending.clear();
    g_ticks = 0;
    unseen = false;
    quiet = nullptr;
    sound = platform::Sound::achievement;
}

}  // namespace fz
