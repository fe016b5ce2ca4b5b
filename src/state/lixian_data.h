// The record's last key, "lixian": the network-time estimate of the moment the record was
// saved (what time away is measured from) and the all-time fight statistics.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

namespace fz {

struct LixianData {
    // Seconds since 1970 (UTC) when the record was saved, by this session's network time
    // plus the game time played since it arrived; 0 when the session had no network time.
    int64_t saved_at = 0;
    // The highest estimate any save of the record has held, when it is above saved_at (a
    // network time that once ran ahead, a save without network time); else 0 and not
    // written. Time away is paid only beyond it.
    int64_t paid_to = 0;
    int64_t kills = 0;
    int64_t defeats = 0;
    int64_t gold = 0;
    int64_t exp = 0;
    int64_t away_seconds = 0;  // time away played, in all
    bool operator==(const LixianData&) const = default;
};

// 9999-12-31 23:59:59 UTC: a later estimate is no time at all.
inline constexpr int64_t kLatestSavedAt = 253402300799;

nlohmann::ordered_json to_json(const LixianData& x);
// Lenient on purpose: a hand-edited or damaged value must not cost the player the save. A
// value that is not an object gives none; a field that is missing, not a whole number,
// negative or out of bounds reads as 0; each is logged as a warning.
std::optional<LixianData> lixian_from_json(const nlohmann::ordered_json& j);

}  // namespace fz
