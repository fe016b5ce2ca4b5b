// JSON form of the time-away key.
#include "state/lixian_data.h"

#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace fz {

namespace {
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

nlohmann::ordered_json to_json(const TimeAndTotals& x) {
    nlohmann::ordered_json o;
    for (const auto& f : kTotalsFields)
        if (!f.only_when_set || x.*f.member > 0) o[f.key] = x.*f.member;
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
    return x;
}

}  // namespace fz
