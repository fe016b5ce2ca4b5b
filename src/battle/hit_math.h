// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The arithmetic of one hit, apart from what it shows: the damage with its two critical
// rolls, true damage, life steal and reflection. The fight on the screen and the reckoning of
// a fight (battle/reckon.h) both strike through it, each with its own random source.
#pragma once

#include <algorithm>

#include "state/numtext.h"
#include "state/shuxing_obj.h"

namespace fz {

// The figures of a fighter's record that a hit reads, parsed; every one must hold a number.
struct FighterStats {
    float atk = 0, zhenshang = 0, cri = 0, crish = 0, xixue = 0, hp = 0, maxhp = 0, def = 0,
          fantan = 0;
};

inline FighterStats stats_of(const shuxing_obj& r) {
    return {to_f(r.atk), to_f(r.zhenshang), to_f(r.cri), to_f(r.crish), to_f(r.xixue),
            to_f(r.hp),  to_f(r.maxhp),     to_f(r.def), to_f(r.fantan)};
}

// What the two sides bring to a hit, parsed from their records.
struct HitInput {
    float atk, zhenshang, cri, crish, xixue, hp_a, maxhp_a;  // the attacker
    float def, fantan, hp_e;                                 // the target
};

inline HitInput hit_input(const FighterStats& a, const FighterStats& e) {
    return {a.atk, a.zhenshang, a.cri, a.crish, a.xixue, a.hp, a.maxhp, e.def, e.fantan, e.hp};
}

struct HitResult {
    bool critical;  // the first roll: the number on the target reads 暴击
    float d;        // damage after both rolls, without true damage
    float t;        // true damage
    float h_e;      // the target's hit points after the hit
    float s;        // life steal won back
    float h_steal;  // the attacker's hit points after life steal
    float f;        // reflected damage
    float h_a;      // the attacker's hit points after reflection (0 at the least)
    bool attacker_falls;
};

// `roll(a, b)` draws an integer from a to b - 1; it is called exactly twice, the first and
// the second critical roll, in that order.
template <class Roll>
HitResult strike(const HitInput& in, Roll&& roll) {
    HitResult r{};
    r.d = in.atk - in.def;
    r.critical = roll(0, 1000) < static_cast<int>(in.cri * 10);
    if (r.critical) r.d *= 2;
    if (r.d < 0) r.d = 0.1f;
    if (in.cri >= static_cast<float>(roll(1, 100))) r.d = 2 * r.d + in.crish;
    r.t = in.atk * in.zhenshang / 100;
    r.h_e = std::max(in.hp_e - (r.d + r.t), 0.0f);
    r.s = in.xixue * (r.d + r.t) / 100;
    r.h_steal = std::min(in.hp_a + r.s, in.maxhp_a);
    // True damage is not reflected.
    r.f = in.fantan * r.d / 100;
    r.h_a = r.h_steal - r.f;
    if (r.h_a <= 0) {
        r.h_a = 0;
        r.attacker_falls = true;
    }
    return r;
}

}  // namespace fz
