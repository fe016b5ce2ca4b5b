// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Writing only what reads back: a record the game itself grew past a bound (an imported
// list near its limit, and the entries the game adds to it) would otherwise be written
// once and then set aside as damaged at the next start, costing the player the game.
#include "state/save_fit.h"

#include <algorithm>
#include <set>

#include "platform/log.h"
#include "state/record_check.h"
#include "state/save_bounds.h"
#include "state/save_store.h"
#include "state/tables/chengjiu_table.h"
#include "state/tables/ditu_table.h"

namespace fz {

void check_reads_back(const std::string& text, const std::string& content) {
    try {
        // What read_save and decode_checked ask of the file, on the text the cipher would
        // give back.
        check_size(content.size());
        read_checked(text, MissingKeys::skipped);
    } catch (const std::exception& e) {
        throw UnreadableSave(e.what());
    }
}

namespace {
bool known_achievement(const std::string& id) {
    return std::any_of(kChengjiuTable.begin(), kChengjiuTable.end(),
                       [&](const chengjiu_gouzao& row) { return id == row.id; });
}

// Keeps the first entry of each key that `keep` accepts, in order, at most the list bound.
template <class T, class Key, class Keep>
size_t keep_first(std::vector<T>& list, Key key, Keep keep) {
    std::set<decltype(key(list.front()))> seen;
    std::vector<T> kept;
    for (const T& e : list)
        if (kept.size() < kMaxSaveEntries && keep(key(e)) && seen.insert(key(e)).second)
            kept.push_back(e);
    size_t dropped = list.size() - kept.size();
    list = std::move(kept);
    return dropped;
}
}  // namespace

std::vector<std::string> trim_lists(dang& d) {
    std::vector<std::string> out;
    if (!d.lixian) return out;
    TimeAndTotals& x = *d.lixian;
    if (x.earned && !x.earned->empty()) {
        size_t dropped = keep_first(
            *x.earned, [](const EarnedAt& e) { return e.id; }, known_achievement);
        if (dropped > 0)
            out.push_back("lixian.earned lost " + std::to_string(dropped) +
                          " entries of unknown or repeated achievements, " +
                          std::to_string(x.earned->size()) + " kept");
    }
    if (x.maps && !x.maps->empty()) {
        size_t dropped = keep_first(
            *x.maps, [](int64_t m) { return m; },
            [](int64_t m) { return m >= 0 && m < kDituCount; });
        if (dropped > 0)
            out.push_back("lixian.maps lost " + std::to_string(dropped) +
                          " entries outside the map table or repeated, " +
                          std::to_string(x.maps->size()) + " kept");
    }
    return out;
}

void save_fitted(dang& live) {
    try {
        JsonSaveLoadModule::SaveData(live);
        return;
    } catch (const UnreadableSave& e) {
        std::vector<std::string> trimmed = trim_lists(live);
        if (trimmed.empty()) throw;
        for (const std::string& t : trimmed)
            platform::log_warning("the save would not read back ({}): {}", e.what(), t);
    }
    JsonSaveLoadModule::SaveData(live);
}

}  // namespace fz
