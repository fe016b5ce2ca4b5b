// JSON form of the time-away key.
#include "state/lixian_data.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace fz {

namespace {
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
}  // namespace

void bump(std::optional<int64_t>& figure, int64_t by) {
    int64_t v = figure.value_or(0);
    figure = v > kAny - by ? kAny : v + by;
}

bool note(std::optional<std::vector<int64_t>>& list, int64_t v) {
    if (list && std::find(list->begin(), list->end(), v) != list->end()) return false;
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

std::optional<TimeAndTotals> lixian_from_json(const nlohmann::ordered_json& j) {
    if (!j.is_object()) {
        platform::log_warning("save record: lixian is not an object, read as absent");
        return std::nullopt;
    }
    TimeAndTotals x;
    for (const auto& f : kTotalsFields) {
        auto it = j.find(f.key);
        if (it == j.end()) {
            if (!f.only_when_set)
                platform::log_warning("save record: missing key lixian.{}, 0 kept", f.key);
            continue;
        }
        if (auto v = bounded(*it, f.most))
            x.*f.member = *v;
        else
            platform::log_warning(
                "save record: lixian.{} is not a whole number from 0 to {}, read as 0", f.key,
                f.most);
    }
    // paid_to counts only above the save's own estimate.
    if (x.paid_to <= x.saved_at) x.paid_to = 0;
    // The achievements' figures: absent in older records, and a bad one is dropped.
    for (const auto& f : kGoalFigures) {
        auto it = j.find(f.key);
        if (it == j.end()) continue;
        if (auto v = bounded(*it, kAny))
            x.*f.member = *v;
        else
            platform::log_warning("save record: lixian.{} is not a whole number, dropped", f.key);
    }
    for (const auto& f : kGoalLists) {
        auto it = j.find(f.key);
        if (it == j.end()) continue;
        std::vector<int64_t> v;
        bool ok = it->is_array() && it->size() <= f.longest;
        for (size_t i = 0; ok && i < it->size(); ++i) {
            auto n = bounded((*it)[i], f.most);
            ok = n.has_value();
            if (ok) v.push_back(*n);
        }
        if (ok)
            x.*f.member = std::move(v);
        else
            platform::log_warning(
                "save record: lixian.{} is not a list of at most {} whole numbers from 0 to {}, "
                "dropped",
                f.key, f.longest, f.most);
    }
    if (auto it = j.find("earned"); it != j.end()) {
        std::vector<EarnedAt> v;
        bool ok = it->is_array() && it->size() <= kMostInList;
        for (size_t i = 0; ok && i < it->size(); ++i) {
            const auto& e = (*it)[i];
            ok = e.is_object() && e.contains(kEarnedKeys[0]) && e[kEarnedKeys[0]].is_string();
            std::optional<int64_t> at, tt;
            if (ok && e.contains(kEarnedKeys[1])) at = bounded(e[kEarnedKeys[1]], kLatestSavedAt);
            if (ok && e.contains(kEarnedKeys[2])) tt = bounded(e[kEarnedKeys[2]], kAny);
            ok = ok && at && tt;
            if (ok) v.push_back({e[kEarnedKeys[0]].get<std::string>(), *at, *tt});
        }
        if (ok)
            x.earned = std::move(v);
        else
            platform::log_warning(
                "save record: lixian.earned is not a list of achievements, "
                "dropped");
    }
    return x;
}

}  // namespace fz
