// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A number a fight shows, as data: what kind it is and its value. Its words are made in one
// place (number_text, state/numtext.h); whatever sizes, keeps or places a number on the
// screen reads the kind and value it carries, never the words.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui.h"

namespace fz {

enum class NumberKind : uint8_t {
    // Over a fighter's card, from a hit.
    damage,       // -60.0
    critical,     // -240.0暴击
    true_damage,  // -10.0真伤
    life_steal,   // +35吸血
    reflection,   // -54反弹
    // The character's rewards, from a victory.
    gold,         // 金币:+3
    experience,   // 经验:+3
    weapon_kill,  // 泣血+1: a growth weapon's kill experience
    item_drop,    // a fruit +1
    drops_full,   // 当前地图掉落已满!
};

// Rewards float in their own column and show in every mode.
constexpr bool is_reward(NumberKind k) {
    return k >= NumberKind::gold;
}

struct FightNumber {
    NumberKind kind = NumberKind::damage;
    // Hit points, gold, experience or a count. Wide enough for both the fight's
    // single-precision figures and a 32-bit count, each held exactly.
    double value = 0;
    std::string name;  // the weapon or item a count is of
};

// Carried by a combat number's label while it shows that number.
class ShownNumber final : public ui::BehaviourOf<ShownNumber> {
  public:
    FightNumber number;
};

// The number a label shows, if it shows a fight's number.
inline const FightNumber* shown_number(const ui::Node& label) {
    const auto* s = label.get<ShownNumber>();
    return s ? &s->number : nullptr;
}

}  // namespace fz
