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
#include "state/shuxing_obj.h"

namespace fz {

class battle : public ui::BehaviourOf<battle> {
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
    std::string parsed_hp_;
    float hp_ = 0;
    bool hp_known_ = false;
};

}  // namespace fz
