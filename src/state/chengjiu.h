// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Achievements (成就): judged from the record's all-time figures whenever the record is
// saved and once a second of game time, during play and time away alike; each earned one is
// dated in the record and announced once, with a message and a sound. They change nothing
// in the fights.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "state/lixian_data.h"
#include "state/tables/chengjiu_table.h"

namespace fz {

struct chengjiu {
    // One achievement as the panel and the console show it.
    struct Line {
        const chengjiu_gouzao* row = nullptr;
        bool earned = false;
        int64_t progress = 0;  // held at the goal
        int64_t goal = 0;
        EarnedAt when;  // once earned
        // A hidden one not earned yet shows neither its name nor what earns it.
        std::string name() const;
        std::string miaoshu() const;
    };

    static inline const std::array<chengjiu_gouzao, kChengjiuCount>& chengjiu_gouzao_sz =
        kChengjiuTable;
    // The clip the announcement plays.
    static inline platform::Sound sound = platform::Sound::achievement;
    // While it answers true, earned achievements wait to be announced: the screen sets it
    // (the opening panel, time away being played, its summary).
    static inline std::function<bool()> quiet;
    // Earned since the achievements panel was last opened: its key carries a mark.
    static inline bool unseen = false;

    // Dates every achievement the record now earns and announces them unless quiet.
    static void judge();
    // One fixed tick of the screen: a judgement once a second of game time (a day without
    // a defeat comes with the clock, not with a save).
    static void tick();
    // Earned ones first, each group in catalogue order.
    static std::vector<Line> lines();
    // The `n` not yet earned and not hidden that are nearest their goal by the share done,
    // nearest first; of equal shares, the catalogue's order.
    static std::vector<Line> nearest(size_t n = 3);
    static int64_t progress(const chengjiu_gouzao& row);
    static bool earned(const chengjiu_gouzao& row);
    // Waiting to be announced, and their names in the order earned.
    static size_t pending();
    static std::vector<std::string> pending_names();
    static void reset();
};

}  // namespace fz
