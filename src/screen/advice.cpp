// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The advice's steps, each tried in turn; the first that finds something is the advice.
#include "screen/advice.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gear/drop_room.h"
#include "gear/forge.h"
#include "gear/zhuangbei.h"
#include "screen/reckoning.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/tables/hecheng_table.h"
#include "state/tally.h"
#include "world/ditu.h"

namespace fz {

namespace {

// A pace over less game time than this is no pace yet (the statistics panel waits as long).
constexpr double kPaceFrom = 60;
// The fruit drops, items 2 to 5: what the map's drop counters count.
constexpr int kFruits = 4;

const std::vector<ditu_gouzao>& rows() {
    return ditu::ditu_gouzao_sz;
}

bool is_map(int i) {
    return i >= 0 && static_cast<size_t>(i) < rows().size();
}

const ditu_gouzao& row(int i) {
    return rows()[static_cast<size_t>(i)];
}

// The maps within one step: the current one first, then the neighbours north to east.
std::vector<int> within_reach() {
    std::vector<int> out;
    if (int here = current_map_index(); here >= 0) out.push_back(here);
    for (int k = 0; k < 4; ++k)
        if (auto t = Reckonings::neighbour(k)) out.push_back(*t);
    return out;
}

int stage() {
    const std::string& j = globe::cundang_data.jieduan;
    return is_int(j) ? to_i(j) : 0;
}

std::string prefix(const std::string& what) {
    return "下一步:" + what;
}

// The richest map of those within reach that the character wins and that has fruit left:
// the further along, the more gold and experience a victory pays.
std::optional<Advice> fruit_step(const std::vector<int>& reach) {
    int best = -1, left = 0;
    for (int m : reach) {
        const int n = Advisor::fruit_left(m);
        if (n <= 0 || m <= best || !Reckonings::of_map(m).wins) continue;
        best = m;
        left = n;
    }
    if (best < 0) return std::nullopt;
    const std::string where = best == current_map_index() ? "留在" : "去";
    return Advice{AdviceKind::fruit, best, -1,
                  prefix(where + row(best).name + ",还有" + itext(left) + "个果实")};
}

// The text of a missing part as the advice says it: counts with a times sign ("龙魂晶石×2").
std::string lack_text(const std::string& lack) {
    const std::string short_of = "差";
    auto at = lack.find(short_of);
    if (at == std::string::npos) return lack;
    return lack.substr(0, at) + "×" + lack.substr(at + short_of.size());
}

const gouzao_zb& piece_row(Zid z) {
    return zhuangbei::zhuangbei_gouzao_sz.at(static_cast<size_t>(+z));
}

bool holds_kind_of(Zid z) {
    const std::string& kind = piece_row(z).leixing;
    for (const class_zb& p : globe::cundang_data.zhuangbei_sz)
        if (zhuangbei::catalogue_row(p.zid).leixing == kind) return true;
    return false;
}

// The player has begun on the recipe: a piece it is made of is in the bag, at any level.
// Gold and stones alone are no start, or every recipe would be one.
bool begun(const hecheng_gouzao& r) {
    if (r.kind != RecipeKind::craft) return holds_kind_of(r.stage);
    for (Zid part : r.parts)
        if (part != Zid::none && holds_kind_of(part)) return true;
    return false;
}

// Of the recipes begun, the one that lacks fewest things, the first in the forge's order
// among equals. A recipe that cannot be made whatever the player gathers (its kind held
// already, 遇强则强 at its top) is no step, nor a roll on a piece not held.
std::optional<Advice> recipe_step() {
    int best = -1;
    std::vector<std::string> best_lacks;
    for (int k = 0; k < +Recipe::count; ++k) {
        const hecheng_gouzao& r = kHechengTable[static_cast<size_t>(k)];
        if (!begun(r)) continue;
        std::vector<std::string> lacks = forge::missing_parts(k);
        bool open = true;
        for (const std::string& l : lacks)
            open = open && !l.starts_with("已有") && !l.ends_with("已满级");
        if (r.kind != RecipeKind::craft)
            for (const std::string& l : lacks) open = open && l != piece_row(r.stage).name;
        if (!open || (best >= 0 && lacks.size() >= best_lacks.size())) continue;
        best = k;
        best_lacks = std::move(lacks);
    }
    if (best < 0) return std::nullopt;
    const hecheng_gouzao& r = kHechengTable[static_cast<size_t>(best)];
    const char* verb = r.kind == RecipeKind::craft     ? "合成"
                       : r.kind == RecipeKind::upgrade ? "升级"
                                                       : "融合";
    std::string text = verb + piece_row(r.result).name;
    if (best_lacks.empty()) {
        text += ",材料已齐";
    } else {
        // The first it lacks; the forge, which the line opens, shows them all.
        text += ",还缺" + lack_text(best_lacks.front());
    }
    return Advice{AdviceKind::recipe, -1, best, prefix(text)};
}

// A boss within reach that the character beats and that gives something: a drop the bag
// takes, or the next stage of the game.
std::optional<Advice> boss_step(const std::vector<int>& reach) {
    for (int m : reach) {
        const ditu_gouzao& b = row(m);
        if (!b.boss() || !Reckonings::of_map(m).wins) continue;
        std::string why;
        if (b.kind == MapKind::stage_one_end && stage() < 1) why = ",可进入第二阶段";
        if (b.kind == MapKind::stage_two_end && stage() < 2) why = ",击败即可通关";
        const bool drops = b.kind == MapKind::boss && is_int(b.diao_lv) && to_i(b.diao_lv) > 0;
        if (drops && (b.diao_style != "wq" || bag_refusal(b.diao_id) == BagRefusal::none))
            why = ",背包可收下掉落";
        if (!why.empty()) return Advice{AdviceKind::boss, m, -1, prefix("挑战" + b.gw_name + why)};
    }
    return std::nullopt;
}

// The neighbour the character loses on that the fewest levels would open.
std::optional<Advice> level_step() {
    int best = -1, need = 0;
    for (int k = 0; k < 4; ++k) {
        auto t = Reckonings::neighbour(k);
        if (!t || Reckonings::of_map(*t).wins) continue;
        auto n = Reckonings::needs_level(*t);
        if (!n || (best >= 0 && *n >= need)) continue;
        best = *t;
        need = *n;
    }
    if (best < 0) return std::nullopt;
    return Advice{AdviceKind::level, best, -1,
                  prefix("升到Lv" + itext(need) + "可去" + row(best).name + ",约需" +
                         Advisor::hours_text(Advisor::hours_to(need)))};
}

}  // namespace

int Advisor::fruit_left(int map) {
    if (!is_map(map) || row(map).boss()) return 0;
    const auto& drops = globe::cundang_data.diaoluo;
    if (static_cast<size_t>(map) >= drops.size()) return 0;
    // The cap of each fruit, as victories keep it.
    const int cap = map + 6;
    int left = 0;
    const auto& counts = drops[static_cast<size_t>(map)].ls_sz;
    for (size_t i = 0; i < kFruits && i < counts.size(); ++i)
        left += std::max(0, cap - (is_int(counts[i]) ? to_i(counts[i]) : cap));
    return left;
}

std::optional<double> Advisor::hours_to(int level) {
    const FightFigures pace = Tally::pace();
    if (Tally::pace_seconds() < kPaceFrom || pace.exp <= 0) return std::nullopt;
    const std::string& lv = juse().level;
    int from = is_int(lv) ? std::max(1, to_i(lv)) : 1;
    double to_go = -to_f(juse().jy);
    for (int l = from; l < level; ++l) to_go += to_f(jy_threshold(l));
    return std::max(0.0, to_go) / static_cast<double>(pace.exp);
}

std::string Advisor::hours_text(std::optional<double> hours) {
    if (!hours) return "—";
    if (*hours < 1) return "不到1小时";
    if (*hours >= 1e6) return "100万小时以上";
    return itext(static_cast<int64_t>(std::ceil(*hours))) + "小时";
}

Advice Advisor::next_step() {
    const std::vector<int> reach = within_reach();
    if (auto a = fruit_step(reach)) return *a;
    if (auto a = recipe_step()) return *a;
    if (auto a = boss_step(reach)) return *a;
    if (auto a = level_step()) return *a;
    const int here = current_map_index();
    return Advice{AdviceKind::stay, here, -1,
                  prefix(here >= 0 ? "在" + row(here).name + "继续战斗" : "继续战斗")};
}

}  // namespace fz
