// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The retreat: a watcher counts the lost waves in a row on the current map and remembers the
// last ordinary map where a wave was won; the switch turns the move back on or off.
#include "layout/retreat.h"

#include "battle/card.h"
#include "layout/layout_kit.h"
#include "platform/host.h"
#include "state/changes.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/prefs.h"
#include "state/slots.h"
#include "world/ditu.h"

namespace fz::layout {

namespace {
using namespace kit;

struct State {
    bool on = false;
    int in_a_row = 0;
    std::optional<int> last_won;
};
State g;

bool ordinary(int map) {
    const auto& rows = ditu::ditu_gouzao_sz;
    return map >= 0 && static_cast<size_t>(map) < rows.size() &&
           to_i(rows[static_cast<size_t>(map)].gw_nandu) >= 0;
}

void retreat_now(int to) {
    const auto& rows = ditu::ditu_gouzao_sz;
    const std::string& from = rows.at(static_cast<size_t>(current_map_index())).name;
    juse().ditu_in = itext(to);
    Changes::place_changed();
    zhuye::cz_battle();
    ditu::ditu_dis();
    globe::save();
    globe::text_dis_f("在" + from + "连续战败" + itext(kRetreatAfter) + "次,自动撤退到" +
                          rows.at(static_cast<size_t>(to)).name,
                      80);
}

// Sees each wave end: lost when the character's card has fallen, won when every enemy fell
// while it stood.
class RetreatWatch : public ui::BehaviourOf<RetreatWatch> {
  public:
    void fixed_tick() override {
        const auto& board = globe::battle_sz;
        if (board.size() != 2 || board[0].empty() || board[1].empty()) return;
        // Hit points change only with a blow or a new fight; nothing else ends a wave.
        if (seen_ == Changes::hit_points && place_ == Changes::place) return;
        seen_ = Changes::hit_points;
        place_ = Changes::place;
        int map = current_map_index();
        if (map != map_) {
            map_ = map;
            g.in_a_row = 0;
        }
        // A fighter's hit points as a number, parsed again only after they changed.
        auto fallen = [](Node* card) {
            battle* f = card_fighter(card);
            return !f->p_shuxing.hp.empty() && f->hp_now() <= 0;
        };
        bool lost = fallen(board[0][0]);
        bool won = !lost;
        for (Node* e : board[1]) won = won && fallen(e);
        if (lost && !lost_) {
            ++g.in_a_row;
            if (g.on && g.in_a_row >= kRetreatAfter && g.last_won && *g.last_won != map) {
                g.in_a_row = 0;
                retreat_now(*g.last_won);
                map_ = current_map_index();
                lost = false;
            }
        }
        if (won && !won_) {
            g.in_a_row = 0;
            if (ordinary(map)) g.last_won = map;
        }
        lost_ = lost;
        won_ = won;
    }

  private:
    int map_ = -1;
    bool lost_ = false, won_ = false;
    uint64_t seen_ = ~uint64_t{0}, place_ = 0;
};
}  // namespace

bool Retreat::on() {
    return g.on;
}

void Retreat::set(bool on) {
    g.on = on;
    game_prefs().change("the choice of 自动撤退", [on](Prefs& p) { p.auto_retreat = on; });
}

std::optional<int> Retreat::target() {
    return g.last_won;
}

int Retreat::defeats_in_a_row() {
    return g.in_a_row;
}

void build_retreat() {
    g = State{};
    Node* nav = zhuye::arry_but.at(+but::map_here)->parent();
    // The switch is a row of the settings panel: the top bar has no room left for it.
    Node* watch = node(nav, "retreat_watch", 0, 0, 0, 0);
    watch->add_behaviour(std::make_unique<RetreatWatch>());
}

void wire_retreat(const ScreenLayout&) {
    g.on = game_prefs().choices().auto_retreat.value_or(false);
}

}  // namespace fz::layout
