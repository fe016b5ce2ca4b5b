// Hit resolution: damage with its two critical rolls, true damage, life steal, reflection,
// the bars and numbers of both cards, and death.
#include <algorithm>

#include "battle/battle.h"
#include "battle/card.h"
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

void show_hp(Node* card, float hp, float maxhp) {
    card_bar(card)->scale.x = hp / maxhp;
    card_hp_text(card)->set_text(f0(hp) + "/" + f0(maxhp));
}
}  // namespace

void battle::battle_jisuan(shuxing_obj& bat, shuxing_obj& ene, int wz) {
    Node* own_card = node();
    Node* target_card =
        globe::battle_sz.at(static_cast<size_t>(act_sz.at(static_cast<size_t>(bat.bat_sty))))
            .at(static_cast<size_t>(wz));

    const float atk = to_f(bat.atk);
    const float zhenshang = to_f(bat.zhenshang);
    const float cri = to_f(bat.cri);
    const float crish = to_f(bat.crish);
    const float xixue = to_f(bat.xixue);
    const float hp_a = to_f(bat.hp);
    const float maxhp_a = to_f(bat.maxhp);
    (void)to_f(bat.def);
    const float def = to_f(ene.def);
    const float fantan = to_f(ene.fantan);
    const float hp_e = to_f(ene.hp);
    const float maxhp_e = to_f(ene.maxhp);
    (void)to_f(ene.atk);
    (void)to_f(ene.cri);
    (void)to_f(ene.crish);
    (void)to_f(ene.xixue);

    float d = atk - def;
    const bool critical = roll(0, 1000) < static_cast<int>(cri * 10);
    if (critical) d *= 2;
    if (d < 0) d = 0.1f;
    if (cri >= static_cast<float>(roll(1, 100))) d = 2 * d + crish;

    const float t = atk * zhenshang / 100;
    if (t > 0) {
        float x = static_cast<float>(roll(-1, 2));
        float drift = 2.0f * static_cast<float>(roll(-1, 2));
        sh_hp("-" + f1(t) + "真伤", card_anchor(target_card), x, 0, kGainGreen, drift);
    }

    const float h_e = std::max(hp_e - (d + t), 0.0f);

    const float s = xixue * (d + t) / 100;
    float h_a = std::min(hp_a + s, maxhp_a);
    // Life steal and reflection change the attacker alike: a number over its card, then its
    // bar, hit-point text and record.
    auto change_attacker = [&](const std::string& text, ui::Color colour, float hp) {
        float x = static_cast<float>(roll(-1, 2));
        float drift = 3.0f * static_cast<float>(roll(-1, 2));
        sh_hp(text, card_anchor(own_card), x, -40, colour, drift);
        show_hp(own_card, hp, maxhp_a);
        bat.hp = gen(hp);
        Changes::hit_points_changed();
    };
    if (s > 0) change_attacker("+" + f0(s) + "吸血", kGainGreen, h_a);

    // True damage is not reflected.
    const float f = fantan * d / 100;
    h_a -= f;
    if (h_a <= 0) {
        h_a = 0;
        card_fade(own_card)->js = 1;
        if (bat.bat_sty == 0 && hp_a > 0) Tally::defeat();
    }
    if (f > 0) change_attacker("-" + f0(f) + "反弹", kReflectGrey, h_a);

    show_hp(target_card, h_e, maxhp_e);
    ene.hp = gen(h_e);
    Changes::hit_points_changed();

    if (critical) {
        float drift = 2.0f * static_cast<float>(roll(-1, 2));
        sh_hp("-" + f1(d) + "暴击", card_anchor(target_card), 0, -20, kCriticalRed, drift);
    } else {
        float x = static_cast<float>(roll(-1, 2));
        float drift = 2.0f * static_cast<float>(roll(-1, 2));
        sh_hp("-" + f1(d), card_anchor(target_card), x, 20, kWhite, drift);
    }

    if (h_e != 0.0f) return;
    card_fade(target_card)->js = 1;
    // A lunge already under way may strike a character that has fallen: one defeat a fall.
    if (bat.bat_sty == 1 && hp_e > 0) Tally::defeat();
    if (bat.bat_sty == 0) victory_rewards(own_card, wz);
}

}  // namespace fz
