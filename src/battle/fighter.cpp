// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The fighter on a card: its own attack timer, the lunge at the first living enemy, and
// the pooled combat numbers that float up from the card.
#include <utility>

#include "battle/battle.h"
#include "battle/card.h"
#include "battle/hit_math.h"
#include "battle/lanes.h"
#include "platform/host.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/owed_redraws.h"
#include "state/slots.h"
#include "state/tally.h"
#include "widgets/floating_text.h"

namespace fz {

namespace {
using platform::host;

constexpr float kLungeReach = 60;
constexpr float kLungeSeconds = 0.1f;
// Summed float steps fall a hair short of the interval (fifty steps of 0.02 make 0.99999);
// without this slack every attack would come one tick late.
constexpr float kTimerSlack = 1e-4f;

// The board list a side attacks, if the board still has it.
std::vector<Node*>* target_side(int list) {
    if (list < 0 || static_cast<size_t>(list) >= globe::battle_sz.size()) return nullptr;
    return &globe::battle_sz[static_cast<size_t>(list)];
}
}  // namespace

battle::~battle() {
    std::erase(owing_, this);
}

namespace {
void show_on(battle* b, float hp, float maxhp) {
    b->bar()->edit_scale().x = hp / maxhp;
    b->hp_text()->set_text(f0(hp) + "/" + f0(maxhp));
}
}  // namespace

void battle::show_hit_points(float hp, float maxhp) {
    // Two parts looked up, two numbers formatted and a label compared on every blow, for a
    // card nobody sees while time away is played: only the last is shown, when it ends.
    if (OwedRedraws::defer(&settle_hp_lines)) {
        if (!owed_line_.listed) owing_.push_back(this);
        owed_line_.listed = true;
        owed_line_.v = {hp, maxhp};
        return;
    }
    show_on(this, hp, maxhp);
}

void battle::write_hp_line(const std::string& text) {
    owed_line_.v.reset();
    hp_text()->set_text(text);
}

void battle::settle_hp_lines() {
    std::vector<battle*> due;
    due.swap(owing_);
    for (battle* b : due) {
        b->owed_line_.listed = false;
        if (auto line = std::exchange(b->owed_line_.v, std::nullopt))
            show_on(b, (*line)[0], (*line)[1]);
    }
}

void battle::start() {
    vector = node()->pos();
}

float battle::Parsed::parse(const std::string& now) {
    value = to_f(now);
    text = now;
    known = true;
    return value;
}

float battle::hp_now() {
    return hp_.of(p_shuxing.hp);
}

float battle::maxhp_now() {
    return maxhp_.of(p_shuxing.maxhp);
}

FighterStats battle::stats() {
    const shuxing_obj& r = p_shuxing;
    auto& f = figures_;
    // In the order stats_of reads them, so that a text that holds no number fails alike.
    return {f[0].of(r.atk),     f[1].of(r.zhenshang), f[2].of(r.cri),
            f[3].of(r.crish),   f[4].of(r.xixue),     hp_.of(r.hp),
            maxhp_.of(r.maxhp), f[5].of(r.def),       f[6].of(r.fantan)};
}

const battle::Parts& battle::parts() {
    if (parts_.of != node()) {
        parts_.anchor = card_anchor(node());
        parts_.bar = card_bar(node());
        parts_.hp = card_hp_text(node());
        parts_.of = node();
    }
    return parts_;
}

void battle::fixed_tick() {
    if (!Start_b || !globe::battle_bool || hp_now() <= 0) return;
    f_jc += platform::kFixedStep;
    if (f_jc + kTimerSlack < 2 * (100 - sudu) / 100) return;
    f_jc = 0;

    int side = p_shuxing.bat_sty;
    auto* targets = target_side(act_sz.at(static_cast<size_t>(side)));
    if (!targets) return;
    int wz = -1;
    for (size_t i = 0; i < targets->size(); ++i) {
        if (card_fighter((*targets)[i])->hp_now() > 0) {
            wz = static_cast<int>(i);
            break;
        }
    }
    if (wz < 0) return;

    float reach = vector.x + yi_sz.at(static_cast<size_t>(side)) * kLungeReach;
    host().move_x(node(), reach, kLungeSeconds, [this, wz] {
        // The board may have been laid out anew during the lunge: strike whatever stands
        // at wz now, or drop the attack when nothing does.
        auto* now = target_side(act_sz.at(static_cast<size_t>(p_shuxing.bat_sty)));
        if (now && static_cast<size_t>(wz) < now->size()) {
            host().audio().play(globe::g_attack);
            battle_jisuan(p_shuxing, card_fighter((*now)[static_cast<size_t>(wz)])->p_shuxing, wz);
        }
        node()->edit_pos() = vector;
    });
}

void battle::sh_hp(const FightNumber& number, ui::Node* ls_p, float lsxx, float ls_yy,
                   ui::Color lsc, float yixx) {
    // Nobody watches the fight while time away is played: its numbers are not shown.
    if (AwayClock::catching_up) return;
    Node* entry = nullptr;
    for (auto& child : ls_p->children()) {
        Node* c = child.get();
        if (!c->label() || c->alpha() != 0.0f) continue;
        auto* td = c->get<text_dis>();
        if (!td) continue;
        entry = c;
        entry->edit_pos() = {0, 0, 0};
        entry->edit_group()->alpha = 1;
        entry->edit_group()->interactable = false;
        entry->edit_group()->blocks = false;
        td->jc = 0;
        break;
    }
    if (!entry) entry = ui::instantiate(*globe::g_arry_text.at(+text::combat_number), ls_p);
    entry->set_text(number_text(number));
    if (auto* td = entry->get<text_dis>()) {
        td->x_qs = lsxx;
        td->y_qs = ls_yy;
        td->yxx = yixx;
    }
    entry->set_color(lsc);
    auto* carried = entry->get<ShownNumber>();
    if (!carried) carried = entry->add_behaviour(std::make_unique<ShownNumber>());
    carried->number = number;
    if (RewardLanes::shown) RewardLanes::shown(entry);
}

}  // namespace fz
