// JSON form of the time-away key.
#include "state/lixian_data.h"

#include <algorithm>
#include <limits>

#include "platform/log.h"

namespace fz {

namespace {
struct Field {
    const char* key;
    int64_t LixianData::*member;
    int64_t most;
};
constexpr int64_t kAny = std::numeric_limits<int64_t>::max();
constexpr Field kFields[] = {
    {"saved_at", &LixianData::saved_at, kLatestSavedAt},
    {"kills", &LixianData::kills, kAny},
    {"defeats", &LixianData::defeats, kAny},
    {"gold", &LixianData::gold, kAny},
    {"exp", &LixianData::exp, kAny},
    {"away_seconds", &LixianData::away_seconds, kAny},
};

struct Extra {
    const char* key;
    std::optional<int64_t> LixianData::*member;
};
constexpr Extra kExtras[] = {
    {"crafts", &LixianData::crafts},
    {"fusions", &LixianData::fusions},
    {"forge_fails", &LixianData::forge_fails},
    {"exp_fruit", &LixianData::exp_fruit},
    {"unbeaten_since", &LixianData::unbeaten_since},
};
struct ExtraList {
    const char* key;
    std::optional<std::vector<int64_t>> LixianData::*member;
};
constexpr ExtraList kLists[] = {{"maps", &LixianData::maps}, {"bosses", &LixianData::bosses}};
// No list of ours is longer than the map table; a longer one is not ours.
constexpr size_t kMostInList = 1000;
constexpr size_t kMostEarned = 1000;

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
    figure =
        v > std::numeric_limits<int64_t>::max() - by ? std::numeric_limits<int64_t>::max() : v + by;
}

bool note(std::optional<std::vector<int64_t>>& list, int64_t v) {
    if (list && std::find(list->begin(), list->end(), v) != list->end()) return false;
    if (!list) list.emplace();
    list->push_back(v);
    return true;
}

nlohmann::ordered_json to_json(const LixianData& x) {
    nlohmann::ordered_json o;
    for (const auto& f : kFields) {
        o[f.key] = x.*f.member;
        if (f.member == &LixianData::saved_at && x.paid_to > 0) o["paid_to"] = x.paid_to;
    }
    for (const auto& f : kExtras)
        if (x.*f.member) o[f.key] = *(x.*f.member);
    for (const auto& f : kLists)
        if (x.*f.member) o[f.key] = *(x.*f.member);
    if (x.earned) {
        auto list = nlohmann::ordered_json::array();
        for (const EarnedAt& e : *x.earned)
            list.push_back(nlohmann::ordered_json{{"id", e.id}, {"at", e.at}, {"tt", e.tt}});
        o["earned"] = list;
    }
    return o;
}

std::optional<LixianData> lixian_from_json(const nlohmann::ordered_json& j) {
    if (!j.is_object()) {
        platform::log_warning("save record: lixian is not an object, read as absent");
        return std::nullopt;
    }
    LixianData x;
    for (const auto& f : kFields) {
        auto it = j.find(f.key);
        if (it == j.end()) {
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
    // Written only when it matters, so its absence is no damage.
    if (auto it = j.find("paid_to"); it != j.end()) {
        if (auto v = bounded(*it, kLatestSavedAt))
            x.paid_to = *v > x.saved_at ? *v : 0;
        else
            platform::log_warning(
                "save record: lixian.paid_to is not a whole number from 0 to {}, read as 0",
                kLatestSavedAt);
    }
    // The achievements' figures: absent in older records, and a bad one is dropped.
    for (const auto& f : kExtras) {
        auto it = j.find(f.key);
        if (it == j.end()) continue;
        if (auto v = bounded(*it, kAny))
            x.*f.member = *v;
        else
            platform::log_warning("save record: lixian.{} is not a whole number, dropped", f.key);
    }
    for (const auto& f : kLists) {
        auto it = j.find(f.key);
        if (it == j.end()) continue;
        std::vector<int64_t> v;
        bool ok = it->is_array() && it->size() <= kMostInList;
        for (size_t i = 0; ok && i < it->size(); ++i) {
            auto n = bounded((*it)[i], static_cast<int64_t>(kMostInList));
            ok = n.has_value();
            if (ok) v.push_back(*n);
        }
        if (ok)
            x.*f.member = std::move(v);
        else
            platform::log_warning("save record: lixian.{} is not a list of map numbers, dropped",
                                  f.key);
    }
    if (auto it = j.find("earned"); it != j.end()) {
        std::vector<EarnedAt> v;
        bool ok = it->is_array() && it->size() <= kMostEarned;
        for (size_t i = 0; ok && i < it->size(); ++i) {
            const auto& e = (*it)[i];
            ok = e.is_object() && e.contains("id") && e["id"].is_string();
            std::optional<int64_t> at, tt;
            if (ok) at = e.contains("at") ? bounded(e["at"], kLatestSavedAt) : std::nullopt;
            if (ok) tt = e.contains("tt") ? bounded(e["tt"], kAny) : std::nullopt;
            ok = ok && at && tt;
            if (ok) v.push_back({e["id"].get<std::string>(), *at, *tt});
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
