// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Time away: played by the game's own fight rules, tick by tick, when the player comes back
// (or when the console asks), with one save at the end; its summary and the statistics
// panel.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace fz {

// What the screen design gives the time-away panels. A design without them still plays
// time away; it only shows nothing.
struct OfflineControls {
    ui::Node* progress = nullptr;       // panel shown while the time away is played
    ui::Node* progress_bar = nullptr;   // image whose x scale is the share played
    ui::Node* progress_text = nullptr;  // label: the share in percent
    ui::Node* summary = nullptr;        // panel of what the time away brought
    std::vector<ui::Node*> summary_lines;
    ui::Node* summary_close = nullptr;  // "知道了"
    ui::Node* stats_open = nullptr;     // the main screen's statistics button
    ui::Node* stats = nullptr;          // the statistics panel
    // Rows kills, defeats, gold, experience; columns this session, all time, per hour.
    std::vector<ui::Node*> stats_cells;
    std::vector<ui::Node*> stats_lines;  // the rate's window, the time away of this session, in all
    // The pace over the last hour: experience an hour, gold an hour, the time to the next
    // level at that pace, and the window it was measured over.
    std::vector<ui::Node*> pace_cells;
    ui::Node* stats_close = nullptr;
    ui::Node* choice = nullptr;  // switches time away on or off for the starts to come
};

struct AwaySummary {
    int64_t seconds_away = 0;  // the whole time away, before the cap
    int64_t seconds = 0;       // played
    int64_t kills = 0;
    int64_t defeats = 0;
    int64_t gold = 0;
    int64_t exp = 0;
    std::string level_from;
    std::string level_to;
    std::vector<std::pair<std::string, int64_t>> drops;  // item name, how many
    std::vector<std::string> pieces;                     // new pieces and levels gained
    bool halted = false;                                 // a stage boss ended the fights
    bool cut_short = false;                              // the player stopped it early
};

struct Offline {
    // Settings: whether start-up plays the time away, and the most it plays.
    static inline bool enabled = false;
    static inline int64_t cap_seconds = 8 * 3600;
    // A start within a minute of the last save pays nothing.
    static constexpr int64_t kMinSeconds = 60;

    // This session's network time came: arms the start-up catch-up when it is on and the
    // time away is long enough. It begins when a fight is laid out.
    static void network_time_arrived(int64_t t);
    // No time page this start (switched off, or it did not answer): where time away is
    // played, the machine's own clock stands in for it, read now.
    static void without_time_page();
    static int64_t armed_seconds();
    static bool running();
    // The front-end should hand over its time instead of ticking: a catch-up runs or can
    // begin now.
    static bool wants_time();
    // Begins an armed catch-up, plays it for about `budget` seconds of processor time (all
    // of it when negative) and, when it is over, saves once and shows the summary.
    static void service(double budget);
    // Plays `seconds` of time away now, capped as at start-up, whole. Throws
    // std::runtime_error when no fight is laid out or a catch-up is under way.
    static AwaySummary play(int64_t seconds);
    // The player stops the catch-up under way: the next service ends it with what was
    // played, saved once; the time left is not played at a later start either (the save's
    // estimate is now). Nothing while none runs.
    static void cut_short();
    static const std::optional<AwaySummary>& last();
    // The game ends during a catch-up (the window closed): drop it unsaved. The file keeps
    // the last save and its estimate, so the next start pays that time away again, whole.
    static void abandon();

    // Wires the panels' buttons; called once after start-up.
    static void attach(const OfflineControls& c);
    // Called with the new choice when the player switches time away on or off, to keep it.
    static inline std::function<void(bool)> keep_choice;
    static void show_statistics();
    static void refresh_statistics();

    // "2小时5分", "59秒".
    static std::string duration_text(int64_t seconds);
    // The pace panel's texts for `exp_per_hour` and `gold_per_hour` measured over `window`
    // game seconds, for a character needing `exp_to_go` more experience to its next level:
    // "每小时经验 12,345", "每小时金币 6,789", "升级约需 3.2 小时", "按最近1小时游戏时间".
    // "—" for the figures until a minute is played, and for the time while nothing is earned.
    static std::vector<std::string> pace_texts(int64_t exp_per_hour, int64_t gold_per_hour,
                                               double window, double exp_to_go);
    static void reset();
};

}  // namespace fz
