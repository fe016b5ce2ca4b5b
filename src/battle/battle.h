// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The fighter component on every card: attack timer, lunge, hit resolution, combat numbers.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "state/fight_number.h"
#include "state/numtext.h"
#include "state/shuxing_obj.h"

namespace fz {

struct FighterStats;

class battle final : public ui::BehaviourOf<battle> {
  public:
    shuxing_obj p_shuxing;
    float sudu = 0;
    ui::Vec3 vector;
    std::array<int, 2> yidong_sz{1, -1};
    std::array<int, 2> act_sz{1, 0};
    std::array<float, 2> yi_sz{1.0f, -1.0f};
    float f_jc = 0;
    bool Start_b = false;

    battle() = default;
    battle(const battle&) = default;
    battle& operator=(const battle&) = delete;
    ~battle() override;

    void start() override;
    void fixed_tick() override;

    // The record's hit points as a number: its text is parsed again only after it changed.
    float hp_now();
    // The same for its most hit points.
    float maxhp_now();
    // Every figure of the record that a blow reads, as stats_of (battle/hit_math.h) gives
    // them, each text parsed again only after it changed.
    FighterStats stats();

    // The parts of this fighter's card that a blow changes, looked up once: a card's parts
    // never change.
    ui::Node* anchor() { return parts().anchor; }
    ui::Node* bar() { return parts().bar; }
    ui::Node* hp_text() { return parts().hp; }

    // Resolves one completed attack of this card's fighter on the card at wz.
    void battle_jisuan(shuxing_obj& bat, shuxing_obj& ene, int wz);

    // Shows a combat number under the anchor image ls_p: its words, and the number itself
    // on the label for whatever places it.
    static void sh_hp(const FightNumber& number, ui::Node* ls_p, float lsxx, float ls_yy,
                      ui::Color lsc, float yixx);
    // Rebuilds the drop-progress line; gives the fruit positions still below their cap
    // (world/drop_line.h).
    static std::vector<int> ret_srt();

    // The card's hit-point bar and line ("hp/max" in whole points) after a blow. While time
    // away is played only the last ones are kept, and shown when it ends (settle_hp_lines).
    void show_hit_points(float hp, float maxhp);
    // A line written whole (a new fight's full hit points, its bar full): it replaces
    // whatever is owed.
    void write_hp_line(const std::string& text);
    static void settle_hp_lines();

  private:
    // The hit points and maximum of the bar and line owed; a copy fights on another card and
    // owes it nothing.
    struct OwedLine {
        std::optional<std::array<float, 2>> v;
        bool listed = false;  // in owing_
        OwedLine() = default;
        OwedLine(const OwedLine&) {}
        OwedLine& operator=(const OwedLine&) = delete;
    };
    OwedLine owed_line_;
    static inline std::vector<battle*> owing_;  // the fighters whose line may be owed
    // A figure of the record as a number, parsed again only after its text changed.
    struct Parsed {
        std::string text;
        float value = 0;
        bool known = false;
        float of(const std::string& now) {
            return known && same_text(now, text) ? value : parse(now);
        }
        float parse(const std::string& now);
    };
    Parsed hp_, maxhp_;
    // The other figures a blow reads, kept likewise: from one blow to the next only the hit
    // points change.
    std::array<Parsed, 7> figures_;
    // A copy stands on another card: it finds that card's parts.
    struct Parts {
        const ui::Node* of = nullptr;
        ui::Node *anchor = nullptr, *bar = nullptr, *hp = nullptr;
        Parts() = default;
        Parts(const Parts&) {}
        Parts& operator=(const Parts&) = delete;
    };
    Parts parts_;
    const Parts& parts();
};

}  // namespace fz
