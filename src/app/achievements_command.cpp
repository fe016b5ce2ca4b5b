// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The achievements as the console lists them.
#include "app/achievements_command.h"

#include <nlohmann/json.hpp>

#include "state/chengjiu.h"

namespace fz::app {

// Turns each entry of chengjiu::lines() into a JSON object, in the order given, and dumps the
// array on one line; ordered_json keeps the keys as written here instead of sorting them.
std::string achievements_command() {
    auto list = nlohmann::ordered_json::array();
    for (const chengjiu::Line& l : chengjiu::lines())
        list.push_back({{"id", l.row->id},
                        {"name", l.name()},
                        {"earned", l.earned},
                        {"progress", l.progress},
                        {"goal", l.goal},
                        {"hidden", l.row->hidden}});
    return list.dump();
}

}  // namespace fz::app
