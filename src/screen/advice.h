// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// 下一步: the one step the game advises after the fifth hour as in the first, worked out from
// the record and the reckonings. In order of preference: a map within reach that the
// character wins and that still has fruit to drop; of the forge's recipes begun, the one nearest to
// being made; a boss it beats whose drop the bag can still take; else the level the nearest map it
// loses needs, and the hours to it at the pace of the last hour.
#pragma once

#include <optional>
#include <string>

namespace fz {

enum class AdviceKind {
    fruit,   // map: the current map or a neighbour
    recipe,  // recipe: the forge's recipe number
    boss,    // map: a boss beside the current map, or the boss map it stands on
    level,   // map: the neighbour the level opens
    stay,    // nothing to reach for that the game can see: fight on where it stands
};

struct Advice {
    AdviceKind kind = AdviceKind::stay;
    int map = -1;
    int recipe = -1;
    std::string text;  // "下一步:…"
    bool operator==(const Advice&) const = default;
};

struct Advisor {
    // The step for the record as it stands now. Plays reckonings (kept ones are reused), so
    // the screen asks after a change, not on every tick.
    static Advice next_step();

    // The fruit map `map` may still drop: its cap less what it dropped, over the four
    // fruits; 0 for a boss map.
    static int fruit_left(int map);
    // Game hours from the character's level and experience now to `level`, at the
    // experience an hour of the pace; none before the pace is known.
    static std::optional<double> hours_to(int level);
    // "16小时" rounded up, "不到1小时", "100万小时以上"; "—" for none.
    static std::string hours_text(std::optional<double> hours);
};

}  // namespace fz
