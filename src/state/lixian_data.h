// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The record's last key, "lixian": the network-time estimate of the moment the record was
// saved (what time away is measured from), the all-time fight statistics and the figures
// and dates of the achievements.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "state/tables/ditu_table.h"

namespace fz {

// An achievement earned: its id, the network time (0 without one) and the game clock then.
struct EarnedAt {
    std::string id;
    int64_t at = 0;
    int64_t tt = 0;
    bool operator==(const EarnedAt&) const = default;
};

struct TimeAndTotals {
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
    // The maps where a wave was won at least once, bosses included: bit i for map i of the
    // table. Kept from the version that shows the world view on, so older records start with
    // none; written only when there is one.
    int64_t won_maps = 0;
    // Kept for the achievements, each written only once it holds something, so a record
    // from before them reads and writes back byte for byte.
    std::optional<int64_t> crafts = std::nullopt;       // forge crafts and upgrades that succeeded
    std::optional<int64_t> fusions = std::nullopt;      // 绝世好剑 fusions that succeeded
    std::optional<int64_t> forge_fails = std::nullopt;  // fusions and upgrades the roll lost
    std::optional<int64_t> exp_fruit = std::nullopt;  // 经验果实 eaten (the others show in add_sx)
    std::optional<int64_t> unbeaten_since = std::nullopt;  // the game clock (tt) at the last defeat
    std::optional<std::vector<int64_t>> maps = std::nullopt;  // maps stood on, besides map 0
    // Waves won on each boss map, by map index (the list ends at the last map won).
    std::optional<std::vector<int64_t>> boss_wins = std::nullopt;
    std::optional<std::vector<EarnedAt>> earned = std::nullopt;
    bool operator==(const TimeAndTotals&) const = default;
};

// Adds to a kept figure, starting it at 0; held at the largest value.
void bump(std::optional<int64_t>& figure, int64_t by = 1);
// Puts v into the kept list when it is not there yet; true when it was added.
bool note(std::optional<std::vector<int64_t>>& list, int64_t v);

// 9999-12-31 23:59:59 UTC: a later estimate is no time at all.
inline constexpr int64_t kLatestSavedAt = 253402300799;

// won_maps holds a bit for each map of the table, and the largest value it reads as itself
// has them all set.
static_assert(kDituCount < 63, "won_maps keeps one bit a map in a signed 64-bit number");
inline constexpr int64_t kAllMapsWon = (int64_t{1} << kDituCount) - 1;

// The key's fields in the record's order, each with the largest value it reads as itself.
// Reading, writing and the save file's text (state/dang_fields.h) all go by this list.
struct TotalsField {
    const char* key;
    int64_t TimeAndTotals::*member;
    int64_t most;
    bool only_when_set = false;  // written only when above 0, and its absence is no damage
};
inline constexpr TotalsField kTotalsFields[] = {
    {"saved_at", &TimeAndTotals::saved_at, kLatestSavedAt},
    {"paid_to", &TimeAndTotals::paid_to, kLatestSavedAt, true},
    {"kills", &TimeAndTotals::kills, std::numeric_limits<int64_t>::max()},
    {"defeats", &TimeAndTotals::defeats, std::numeric_limits<int64_t>::max()},
    {"gold", &TimeAndTotals::gold, std::numeric_limits<int64_t>::max()},
    {"exp", &TimeAndTotals::exp, std::numeric_limits<int64_t>::max()},
    {"away_seconds", &TimeAndTotals::away_seconds, std::numeric_limits<int64_t>::max()},
    {"won_maps", &TimeAndTotals::won_maps, kAllMapsWon, true},
};

// The maps won: note one, ask after one (a table index; any other is no map).
inline void note_won_map(TimeAndTotals& x, int map) {
    if (map >= 0 && map < kDituCount) x.won_maps |= int64_t{1} << map;
}
inline bool won_map(const TimeAndTotals& x, int map) {
    return map >= 0 && map < kDituCount && (x.won_maps >> map & 1) != 0;
}

// The achievements' figures after the totals, in this order, each only when present.
struct GoalFigure {
    const char* key;
    std::optional<int64_t> TimeAndTotals::*member;
};
inline constexpr GoalFigure kGoalFigures[] = {
    {"crafts", &TimeAndTotals::crafts},
    {"fusions", &TimeAndTotals::fusions},
    {"forge_fails", &TimeAndTotals::forge_fails},
    {"exp_fruit", &TimeAndTotals::exp_fruit},
    {"unbeaten_since", &TimeAndTotals::unbeaten_since},
};
struct GoalList {
    const char* key;
    std::optional<std::vector<int64_t>> TimeAndTotals::*member;
    size_t longest;  // the most entries a list of ours holds
    int64_t most;    // the largest entry
    // A set of map numbers: each entry names a map of the table, once; a bad one is dropped
    // alone. Otherwise counts by position, and a bad entry drops the list.
    bool map_set = false;
};
// No list of ours is longer than the map table; one from a larger table (a later version)
// still reads, a longer one is not ours.
inline constexpr size_t kMostInList = 1000;
inline constexpr GoalList kGoalLists[] = {
    {"maps", &TimeAndTotals::maps, kMostInList, kDituLast, true},
    {"boss_wins", &TimeAndTotals::boss_wins, kMostInList, std::numeric_limits<int64_t>::max()},
};

// A wave won on `map` (a table index; any other is no map) counts in boss_wins.
void note_boss_win(TimeAndTotals& x, int map);
inline int64_t boss_wins(const TimeAndTotals& x, int map) {
    return map >= 0 && x.boss_wins && static_cast<size_t>(map) < x.boss_wins->size()
               ? std::max<int64_t>(0, (*x.boss_wins)[static_cast<size_t>(map)])
               : 0;
}
// Then "earned": a list of objects with these keys.
inline constexpr const char* kEarnedKeys[] = {"id", "at", "tt"};

nlohmann::ordered_json to_json(const TimeAndTotals& x);
// Lenient on purpose: a hand-edited or damaged value must not cost the player the save. A
// value that is not an object gives none; a field that is missing, not a whole number,
// negative or out of bounds reads as 0 (the bits of won_maps that name no map go alone); a
// bad entry of maps or earned (no map, no achievement, not its shape, twice) is dropped
// alone. Each value read otherwise than it stands is a sentence put into `set_right` when
// given (the caller keeps the file as it was), else a warning logged; a missing key is
// always a warning.
std::optional<TimeAndTotals> lixian_from_json(const nlohmann::ordered_json& j,
                                              std::vector<std::string>* set_right = nullptr);

}  // namespace fz
