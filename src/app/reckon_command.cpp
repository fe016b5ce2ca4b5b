// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The console's `reckon`.
#include "app/reckon_command.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "screen/reckoning.h"

namespace fz::app {

// The word picks an index for neighbour(): north 0, south 1, west 2, east 3; boss has its own
// lookup. The ordered JSON type keeps the keys in the order they are set here.
std::string reckon_command(const std::string& dir) {
    std::optional<int> map;
    if (dir == "north")
        map = Reckonings::neighbour(0);
    else if (dir == "south")
        map = Reckonings::neighbour(1);
    else if (dir == "west")
        map = Reckonings::neighbour(2);
    else if (dir == "east")
        map = Reckonings::neighbour(3);
    else if (dir == "boss")
        map = Reckonings::boss();
    else
        throw std::invalid_argument("reckon needs north, east, south, west or boss: " + dir);
    // Both lookups can come back empty, so this check must stay ahead of the dereferences of map
    // below.
    if (!map) throw std::invalid_argument("no map there: " + dir);
    Reckoning r = Reckonings::of_map(*map);
    nlohmann::ordered_json o;
    o["map"] = r.map;
    o["wins"] = r.wins;
    // An absent value is written as null, so the key is there either way.
    o["wave_seconds"] = r.wave_seconds ? nlohmann::ordered_json(*r.wave_seconds) : nullptr;
    std::optional<int> need = Reckonings::needs_level(*map);
    o["needs_level"] = need ? nlohmann::ordered_json(*need) : nullptr;
    return o.dump();
}

}  // namespace fz::app
