// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Hit resolution: damage with its two critical rolls, true damage, life steal, reflection,
// the bars and numbers of both cards, and death.
#include <algorithm>

#include "battle/battle.h"
#include "battle/card.h"
#include "battle/hit_math.h"
#include "battle/victory.h"
#include "platform/host.h"
#include "state/changes.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/tally.h"

namespace fz {

namespace {
using platform::host;

int roll(int a, int b) {
    return host().random().range(a, b);
}

}  // namespace

void battle::battle_jisuan(shuxing_obj& bat, shuxing_obj& ene, int wz) {
    Node* own_card = node();
    Node* target_card =
        globe::battle_sz.at(static_cast<size_t>(act_sz.at(static_cast<size_t>(bat.bat_sty))))
            .at(static_cast<size_t>(wz));

    battle* target = card_fighter(target_card);
    // Both records are read whole: every figure must hold a number, used or not. A fighter
    // keeps its own record's figures parsed.
    const FighterStats mine = &bat == &p_shuxing ? stats() : stats_of(bat);
    const FighterStats theirs = &ene == &target->p_shuxing ? target->stats() : stats_of(ene);
    const HitInput in = hit_input(mine, theirs);
    const float maxhp_e = theirs.maxhp;

    const HitResult r = strike(in, roll);
    const bool critical = r.critical;
    const float d = r.d;
    const float h_e = r.h_e;
    const float hp_a = in.hp_a;
    const float hp_e = in.hp_e;
    const float maxhp_a = in.maxhp_a;

    if (r.t > 0) {
        float x = static_cast<float>(roll(-1, 2));
        float drift = 2.0f * static_cast<float>(roll(-1, 2));
        sh_hp({NumberKind::true_damage, r.t, {}}, target->anchor(), x, 0, kGainGreen, drift);
    }

    // Life steal and reflection change the attacker alike: a number over its card, then its
    // bar, hit-point text and record.
    auto change_attacker = [&](const FightNumber& number, ui::Color colour, float hp) {
        float x = static_cast<float>(roll(-1, 2));
        float drift = 3.0f * static_cast<float>(roll(-1, 2));
        sh_hp(number, anchor(), x, -40, colour, drift);
        show_hit_points(hp, maxhp_a);
        bat.hp = gen(hp);
        Changes::hit_points_changed();
    };
    if (r.s > 0) change_attacker({NumberKind::life_steal, r.s, {}}, kGainGreen, r.h_steal);

    if (r.attacker_falls) {
        card_fade(own_card)->js = 1;
        if (bat.bat_sty == 0 && hp_a > 0) {
            Tally::defeat();
            host().audio().play(platform::Sound::defeat);
        }
    }
    if (r.f > 0) change_attacker({NumberKind::reflection, r.f, {}}, kReflectGrey, r.h_a);

    target->show_hit_points(h_e, maxhp_e);
    ene.hp = gen(h_e);
    Changes::hit_points_changed();

    if (critical) {
        host().audio().play(platform::Sound::critical);
        float drift = 2.0f * static_cast<float>(roll(-1, 2));
        sh_hp({NumberKind::critical, d, {}}, target->anchor(), 0, -20, kCriticalRed, drift);
    } else {
        float x = static_cast<float>(roll(-1, 2));
        float drift = 2.0f * static_cast<float>(roll(-1, 2));
        sh_hp({NumberKind::damage, d, {}}, target->anchor(), x, 20, kWhite, drift);
    }

    if (h_e != 0.0f) return;
    card_fade(target_card)->js = 1;
    // A lunge already under way may strike a character that has fallen: one defeat a fall.
    if (bat.bat_sty == 1 && hp_e > 0) {
        Tally::defeat();
        host().audio().play(platform::Sound::defeat);
    }
    if (bat.bat_sty == 0) victory_rewards(own_card, wz);
}

}  // namespace fz
