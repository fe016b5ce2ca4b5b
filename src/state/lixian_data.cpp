// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// JSON form of the time-away key.
#include "state/lixian_data.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "state/tables/chengjiu_table.h"

namespace fz {

namespace {
// With this as the bound, only negative numbers, non-integers and unsigned values too large for
// int64_t are refused.
constexpr int64_t kAny = std::numeric_limits<int64_t>::max();

std::optional<int64_t> bounded(const nlohmann::ordered_json& v, int64_t most) {
    if (!v.is_number_integer()) return std::nullopt;
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(most)) return std::nullopt;
        return static_cast<int64_t>(u);
    }
    auto n = v.get<int64_t>();
    if (n < 0 || n > most) return std::nullopt;
    return n;
}

// A value as the file writes it, cut short: enough to find it in the file.
std::string shown(const nlohmann::ordered_json& v) {
    std::string s = v.dump();
    return s.size() > 40 ? s.substr(0, 40) + "..." : s;
}
}  // namespace

void bump(std::optional<int64_t>& figure, int64_t by) {
    int64_t v = figure.value_or(0);
    // The room left is tested before adding, because v + by could overflow: with v = kAny - 1 and
    // by = 3, v exceeds kAny - 3 and the result is kAny. by must not be negative, or kAny - by
    // overflows itself.
    figure = v > kAny - by ? kAny : v + by;
}

bool note(std::optional<std::vector<int64_t>>& list, int64_t v) {
    if (list && std::find(list->begin(), list->end(), v) != list->end()) return false;
    // Created only for a first value, so a record with nothing to note keeps the key out of the
    // save.
    if (!list) list.emplace();
    list->push_back(v);
    return true;
}

void note_boss_win(TimeAndTotals& x, int map) {
    if (map < 0 || map >= kDituCount) return;
    if (!x.boss_wins) x.boss_wins.emplace();
    auto& wins = *x.boss_wins;
    if (wins.size() <= static_cast<size_t>(map)) wins.resize(static_cast<size_t>(map) + 1, 0);
    int64_t& n = wins[static_cast<size_t>(map)];
    if (n < kAny) ++n;
}

// Keys come out in insertion order, so the order and the conditions here must match
// record_fields::visit for TimeAndTotals; a change to one alone makes the tree and the save text
// differ.
nlohmann::ordered_json to_json(const TimeAndTotals& x) {
    nlohmann::ordered_json o;
    for (const auto& f : kTotalsFields)
        if (!f.only_when_set || x.*f.member > 0) o[f.key] = x.*f.member;
    for (const auto& f : kGoalFigures)
        if (x.*f.member) o[f.key] = *(x.*f.member);
    for (const auto& f : kGoalLists)
        if (x.*f.member) o[f.key] = *(x.*f.member);
    if (x.earned) {
        auto list = nlohmann::ordered_json::array();
        for (const EarnedAt& e : *x.earned)
            list.push_back(nlohmann::ordered_json{
                {kEarnedKeys[0], e.id}, {kEarnedKeys[1], e.at}, {kEarnedKeys[2], e.tt}});
        o["earned"] = list;
    }
    return o;
}

namespace {
using Json = nlohmann::ordered_json;

// Each value read otherwise than it stands is one sentence: to the caller, which keeps the
// file as it was, or else to the log.
struct Teller {
    std::vector<std::string>* set_right;
    void operator()(std::string what) const {
        if (set_right)
            set_right->push_back(std::move(what));
        else
            platform::log_warning("save record: {}", what);
    }
};

void read_totals(const Json& j, TimeAndTotals& x, const Teller& say) {
    for (const auto& f : kTotalsFields) {
        auto it = j.find(f.key);
        if (it == j.end()) {
            if (!f.only_when_set)
                platform::log_warning("save record: missing key lixian.{}, 0 kept", f.key);
            continue;
        }
        if (auto v = bounded(*it, f.most)) {
            x.*f.member = *v;
        } else if (f.member == &TimeAndTotals::won_maps && it->is_number_unsigned() &&
                   it->get<uint64_t>() <= static_cast<uint64_t>(kAny)) {
            // A bit a map a won wave: the bits that name no map go, the maps' own stay.
            x.won_maps = static_cast<int64_t>(it->get<uint64_t>() & uint64_t{kAllMapsWon});
            say(fmt::format("lixian.won_maps {} holds bits past the {} maps; {} kept", shown(*it),
                            kDituCount, x.won_maps));
        } else {
            say(fmt::format("lixian.{} {} is not a whole number from 0 to {}, read as 0", f.key,
                            shown(*it), f.most));
        }
    }
    // paid_to counts only above the save's own estimate.
    if (x.paid_to <= x.saved_at) x.paid_to = 0;
}

// The achievements' figures: absent in older records, and a bad one is dropped.
void read_goal_figures(const Json& j, TimeAndTotals& x, const Teller& say) {
    for (const auto& f : kGoalFigures) {
        auto it = j.find(f.key);
        if (it == j.end()) continue;
        if (auto v = bounded(*it, kAny))
            x.*f.member = *v;
        else
            say(fmt::format("lixian.{} {} is not a whole number, dropped", f.key, shown(*it)));
    }
}

// Counts by map: a position matters, so a bad entry drops the list whole.
void read_counts(const Json& list, const GoalList& f, TimeAndTotals& x, const Teller& say) {
    std::vector<int64_t> v;
    bool ok = list.is_array() && list.size() <= f.longest;
    for (size_t i = 0; ok && i < list.size(); ++i) {
        auto n = bounded(list[i], f.most);
        ok = n.has_value();
        if (ok) v.push_back(*n);
    }
    if (ok)
        x.*f.member = std::move(v);
    else
        say(
            fmt::format("lixian.{} {} is not a list of at most {} whole numbers from 0 "
                        "to {}, dropped",
                        f.key, shown(list), f.longest, f.most));
}

// A set of map numbers: a bad or repeated entry is dropped alone.
void read_map_set(const Json& list, const GoalList& f, TimeAndTotals& x, const Teller& say) {
    if (!list.is_array() || list.size() > f.longest) {
        say(fmt::format("lixian.{} {} is not a list of map numbers, dropped", f.key, shown(list)));
        return;
    }
    std::vector<int64_t> v;
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& e = list[i];
        const std::string at = fmt::format("lixian.{}[{}] {}", f.key, i, shown(e));
        auto n = bounded(e, f.most);
        if (!n)
            say(fmt::format("{} names no map (0 to {}), dropped", at, f.most));
        else if (std::find(v.begin(), v.end(), *n) != v.end())
            say(at + " is listed already, dropped");
        else
            v.push_back(*n);
    }
    x.*f.member = std::move(v);
}

// The lists lose only their bad entries, one by one: the rest is progress that the figures
// cannot always show again (a map walked back from, a boss beaten long ago).
void read_goal_lists(const Json& j, TimeAndTotals& x, const Teller& say) {
    for (const auto& f : kGoalLists) {
        auto it = j.find(f.key);
        if (it == j.end()) continue;
        if (f.map_set)
            read_map_set(*it, f, x, say);
        else
            read_counts(*it, f, x, say);
    }
}

// One entry of "earned", or none where it is not an achievement's shape.
std::optional<EarnedAt> earned_entry(const Json& e) {
    const char* id_key = kEarnedKeys[0];
    bool shaped = e.is_object() && e.contains(id_key) && e[id_key].is_string();
    std::optional<int64_t> when, tt;
    if (shaped && e.contains(kEarnedKeys[1])) when = bounded(e[kEarnedKeys[1]], kLatestSavedAt);
    if (shaped && e.contains(kEarnedKeys[2])) tt = bounded(e[kEarnedKeys[2]], kAny);
    if (!shaped || !when || !tt) return std::nullopt;
    return EarnedAt{e[id_key].get<std::string>(), *when, *tt};
}

void read_earned(const Json& j, TimeAndTotals& x, const Teller& say) {
    auto it = j.find("earned");
    if (it == j.end()) return;
    if (!it->is_array() || it->size() > kMostInList) {
        say("lixian.earned " + shown(*it) + " is not a list of achievements, dropped");
        return;
    }
    std::vector<EarnedAt> v;
    for (size_t i = 0; i < it->size(); ++i) {
        const std::string at = fmt::format("lixian.earned[{}] {}", i, shown((*it)[i]));
        auto e = earned_entry((*it)[i]);
        if (!e) {
            say(at + " is not an achievement earned (an id, a time and a game time), dropped");
            continue;
        }
        const std::string& id = e->id;
        if (std::none_of(kChengjiuTable.begin(), kChengjiuTable.end(),
                         [&](const chengjiu_gouzao& r) { return id == r.id; }))
            say(at + " names no achievement, dropped");
        else if (std::any_of(v.begin(), v.end(), [&](const EarnedAt& a) { return a.id == id; }))
            say(at + " is earned already, dropped");
        else
            v.push_back(std::move(*e));
    }
    x.earned = std::move(v);
}
}  // namespace

std::optional<TimeAndTotals> lixian_from_json(const nlohmann::ordered_json& j,
                                              std::vector<std::string>* set_right) {
    const Teller say{set_right};
    if (!j.is_object()) {
        say("lixian " + shown(j) + " is not an object, read as absent");
        return std::nullopt;
    }
    TimeAndTotals x;
    read_totals(j, x, say);
    read_goal_figures(j, x, say);
    read_goal_lists(j, x, say);
    read_earned(j, x, say);
    return x;
}

}  // namespace fz
