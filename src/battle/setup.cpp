// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The battle director: notices a finished fight and lays out the next one on the current
// map, ordinary (six monsters) or boss, then slides the monster row in.
#include "battle/setup.h"

#include <cmath>
#include <stdexcept>

#include "battle/battle.h"
#include "battle/card.h"
#include "battle/enemy.h"
#include "platform/host.h"
#include "state/changes.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/panel_children.h"
#include "state/slots.h"
#include "widgets/floating_text.h"
#include "world/ditu.h"

namespace fz {

namespace {
using platform::host;

constexpr float kRowOffstage = 540;
constexpr float kRowHome = 260;
constexpr float kEntrySeconds = 0.5f;

bool any_present(const std::vector<Node*>& side) {
    for (Node* card : side)
        if (card->alpha() > 0) return true;
    return false;
}

const ditu_gouzao& current_map() {
    return ditu::ditu_gouzao_sz.at(static_cast<size_t>(to_i(juse().ditu_in)));
}

void show_all(const std::vector<Node*>& side) {
    for (Node* card : side) globe::CanvasGroup_Transform_dis(card, 1);
}

// Shared by both kinds of fight: nobody acts until the monster row has slid in.
void lay_out(int e_b, const battle_setup::ScreenSide& s) {
    globe::battle_bool = false;
    battle_setup::chishuhua_battle(e_b, s);
    show_all(globe::battle_sz[0]);
    show_all(globe::battle_sz[1]);
    for (Node* card : globe::battle_sz[1]) card_fade(card)->js = -1;
    // The character was just shown with full hit points; a fade left over from the last
    // fight would otherwise carry on and make the director abandon this one.
    for (Node* card : globe::battle_sz[0]) card_fade(card)->js = -1;
    Node* row = globe::g_arry_image.at(+image::monster_row);
    row->edit_pos() = {kRowOffstage, 0, 0};
    Changes::row_entering = true;
    host().move_x(row, kRowHome, kEntrySeconds, [] {
        Changes::row_entering = false;
        globe::battle_bool = true;
        if (globe::battle_sz.size() > 1) show_all(globe::battle_sz[1]);
    });
}

// Puts a freshly built record on a card and resets its display.
void enlist(Node* card, shuxing_obj record, float sudu) {
    battle* b = card_fighter(card);
    b->p_shuxing = std::move(record);
    b->Start_b = true;
    b->sudu = sudu;
    card_bar(card)->edit_scale() = {1, 1, 1};
}

void show_enemy(Node* card, const std::string& gw_name) {
    battle* b = card_fighter(card);
    b->p_shuxing.bat_sty = 1;
    b->write_hp_line(b->p_shuxing.hp + "/" + b->p_shuxing.maxhp);
    text_of(card, card_text::name)->set_text(gw_name);
    text_of(card, card_text::level)->set_text("Lv " + b->p_shuxing.level);
}
}  // namespace

void battle_setup::bat_guancha(const ScreenSide& s) {
    if (globe::battle_sz.size() < 2 || !globe::battle_bool) return;
    if (!any_present(globe::battle_sz[0])) bat_choose_battle(s);
    if (!any_present(globe::battle_sz[1])) bat_choose_battle(s);
}

void battle_setup::bat_choose_battle(const ScreenSide& s) {
    if (to_i(current_map().gw_nandu) < 0)
        cz_battle_boss(s);
    else
        cz_battle(s);
}

void battle_setup::cz_battle(const ScreenSide& s) {
    lay_out(0, s);
    host().audio().set_mood(platform::Mood::field);
}

void battle_setup::cz_battle_boss(const ScreenSide& s) {
    lay_out(1, s);
    host().audio().set_mood(platform::Mood::boss);
    host().audio().play(platform::Sound::boss_entry);
}

void battle_setup::chishuhua_battle(int e_b, const ScreenSide& s) {
    auto& board = globe::battle_sz;
    board.clear();

    Node* hero = globe::g_arry_but.at(+but::hero);
    shuxing_obj me = s.hero();
    me.bat_sty = 0;
    float speed = to_f(me.sudu);
    enlist(hero, std::move(me), speed);
    battle* hb = card_fighter(hero);
    text_of(hero, card_text::level)->set_text("Lv " + juse().level);
    board.push_back({hero});

    const std::string& gw_name = current_map().gw_name;
    std::vector<Node*> monsters = globe::g_arry_image.at(+image::monster_row)->buttons();
    if (monsters.size() < 6) throw std::logic_error("the monster row needs six cards");
    monsters.resize(6);
    Node* boss = globe::g_arry_but.at(+but::boss);
    std::vector<Node*> enemies;
    if (e_b != 0) {
        for (Node* m : monsters) card_fighter(m)->Start_b = false;
        globe::CanvasGroup_Transform_dis(boss, 1);
        globe::CanvasGroup_Transform_dis(globe::g_arry_image.at(+image::monster_group), 0);
        enlist(boss, chushihua_enemy(), 5);
        show_enemy(boss, gw_name);
        enemies.push_back(boss);
    } else {
        card_fighter(boss)->Start_b = false;
        globe::CanvasGroup_Transform_dis(boss, 0);
        globe::CanvasGroup_Transform_dis(globe::g_arry_image.at(+image::monster_group), 1);
        for (size_t k = 0; k < monsters.size(); ++k) {
            enlist(monsters[k], chushihua_enemy(), 5.0f * static_cast<float>(k));
            show_enemy(monsters[k], gw_name);
            enemies.push_back(monsters[k]);
        }
    }
    board.push_back(std::move(enemies));

    // The character takes a share of the first enemy's three main stats for this fight.
    shuxing_obj& h = hb->p_shuxing;
    const shuxing_obj& e = card_fighter(board[1].front())->p_shuxing;
    float p = to_f(h.d_swei) / 100;
    h.atk = f1(to_f(h.atk) + p * to_f(e.atk));
    h.hp = f1(to_f(h.hp) + p * to_f(e.hp));
    h.maxhp = h.hp;
    h.def = f1(to_f(h.def) + p * to_f(e.def));
    show_hero_line(hero_line::atk, "攻击:" + h.atk);
    show_hero_line(hero_line::hp, "血量:" + h.hp);
    show_hero_line(hero_line::def, "防御:" + h.def);
    // The card would otherwise show the last fight's hit points (0 after a loss) until the
    // character is first hit; write them as the monsters' cards are written.
    hb->write_hp_line(h.hp + "/" + h.maxhp);
    Changes::hit_points_changed();
}

shuxing_obj enemy_record(const ditu_gouzao& row) {
    int d = to_i(row.gw_nandu);
    float f = d != 0 ? std::fabs(5.0f * static_cast<float>(d)) : 1.0f;
    const auto& xs = globe::xishu;
    shuxing_obj r;
    r.level = f1(f);
    r.atk = f1(f * xs[0]);
    r.sudu = f1(f * xs[1]);
    r.hp = f1(f * xs[2]);
    r.def = f1(f * xs[3]);
    r.cri = "0.0";
    r.crish = "0.0";
    r.xixue = "0.0";
    r.maxhp = r.hp;
    r.dsudu = r.sudu;
    // A boss's own gifts, from its row of the map table.
    if (*row.gifts.xixue) r.xixue = row.gifts.xixue;
    if (*row.gifts.fantan) r.fantan = row.gifts.fantan;
    if (*row.gifts.cri) r.cri = row.gifts.cri;
    return r;
}

shuxing_obj battle_setup::chushihua_enemy() {
    globe::bat_ditu_in = juse().ditu_in;
    return enemy_record(current_map());
}

std::string battle_setup::suiji_shu(std::vector<std::string>& shuzu) {
    if (shuzu.empty())
        for (int i = 0; i < 20; ++i) shuzu.push_back(itext(host().random().range(0, 1000)));
    std::string first = shuzu.front();
    shuzu.erase(shuzu.begin());
    return first;
}

}  // namespace fz
