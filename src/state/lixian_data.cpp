// JSON form of the time-away key.
#include "state/lixian_data.h"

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

nlohmann::ordered_json to_json(const LixianData& x) {
    nlohmann::ordered_json o;
    for (const auto& f : kFields) {
        o[f.key] = x.*f.member;
        if (f.member == &LixianData::saved_at && x.paid_to > 0) o["paid_to"] = x.paid_to;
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
    return x;
}

}  // namespace fz
