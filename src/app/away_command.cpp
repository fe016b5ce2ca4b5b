// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The console's `away`.
#include "app/away_command.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "screen/offline.h"
#include "state/numtext.h"

namespace fz::app {

// Parses the argument strictly, hands the seconds to Offline::play and copies the summary it
// returns into JSON, whose keys keep the order they are set in.
std::string away_command(const std::string& arg) {
    int64_t seconds = 0;
    auto r = std::from_chars(arg.data(), arg.data() + arg.size(), seconds);
    // from_chars stops at the first character it can't use, so "90s" yields 90 without an error;
    // only the end pointer check refuses it.
    if (arg.empty() || r.ec != std::errc{} || r.ptr != arg.data() + arg.size() || seconds < 0)
        throw std::invalid_argument("away needs a whole number of seconds, 0 or more: " + arg);
    AwaySummary s = Offline::play(seconds);
    nlohmann::ordered_json o;
    o["seconds"] = s.seconds;
    o["seconds_away"] = s.seconds_away;
    o["kills"] = s.kills;
    o["defeats"] = s.defeats;
    o["gold"] = s.gold;
    o["exp"] = s.exp;
    // A level that passes is_int goes out as a JSON number, any other as it stands.
    o["level_from"] = is_int(s.level_from) ? nlohmann::ordered_json(to_i64(s.level_from))
                                           : nlohmann::ordered_json(s.level_from);
    o["level_to"] = is_int(s.level_to) ? nlohmann::ordered_json(to_i64(s.level_to))
                                       : nlohmann::ordered_json(s.level_to);
    // Made an object up front, so that no drops gives {} and not null.
    nlohmann::ordered_json drops = nlohmann::ordered_json::object();
    for (const auto& [name, n] : s.drops) drops[name] = n;
    o["drops"] = drops;
    o["pieces"] = s.pieces;
    o["halted"] = s.halted;
    return o.dump();
}

}  // namespace fz::app
