// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the time-away panels sit and how they look, in the main screen's palette.
#include "layout/layout_offline.h"

#include <algorithm>
#include <string>

#include "layout/layout.h"
#include "layout/layout_kit.h"
#include "state/slots.h"

namespace fz::layout {

namespace {
using namespace kit;

using namespace panels;

// Played time away: a bar while it runs.
void build_progress_card(Node& root, OfflineControls& c) {
    Node* progress = card_on_shade(&root, "away_progress", 820, 340, c.progress);
    label(progress, "away_progress_title", 0, 92, 760, 64, "离线收益计算中…", 44, kGold,
          Align::center, true);
    image(progress, "away_progress_track", 0, -10, 680, 40, rgb(16, 16, 22), Shape::rounded, 20);
    c.progress_bar =
        image(progress, "away_progress_bar", 0, -10, 680, 40, rgb(82, 186, 92), Shape::rounded, 20);
    c.progress_bar->edit_image()->left_pivot = true;
    c.progress_bar->edit_scale().x = 0;
    c.progress_text = label(progress, "away_progress_share", 0, -90, 400, 44, "0%", 32, kMuted);
}

// What the time away brought: a row a line, two for the drops, the gear and the new
// achievements, whose lists run long late in the game (a smaller size would not read on
// the small screen).
void build_summary_card(Node& root, OfflineControls& c) {
    Node* summary = card_on_shade(&root, "away_summary", 900, 1130, c.summary);
    label(summary, "away_summary_title", 0, 476, 800, 70, "离线收益", 52, kGold, Align::center,
          true);
    label(summary, "away_summary_sub", 0, 396, 800, 36, "你不在的时候,角色一直在战斗", 26, kMuted);
    float top = 352;  // of the next row
    for (int i = 0; i < 9; ++i) {
        const bool two = i >= 6;
        const float h = two ? 108 : 64, y = top - h / 2;
        top -= h + 10;
        if (i < 8)
            image(summary, "away_summary_row" + std::to_string(i), 0, y, 800, h,
                  i % 2 ? kPanel : kRow, Shape::rounded, 14);
        Node* line = label(summary, "away_summary_line" + std::to_string(i), 0, y, 760, h - 4, "",
                           i == 0 ? 32 : 30, i == 8 ? rgb(240, 140, 100) : kText,
                           i == 8 ? Align::center : Align::left, i == 0);
        line->edit_label()->wrap = i >= 6;
        line->edit_label()->min_size = 28;
        c.summary_lines.push_back(line);
    }
    c.summary_close = key(summary, "away_summary_close", 0, -490, 320, 104, kRed, "知道了", 40);
}

// The statistics' table: this session, all time and per hour, a row a figure.
void build_stats_table(Node* stats, OfflineControls& c) {
    const char* columns[] = {"本次", "累计", "每小时"};
    const char* rows[] = {"击败", "失败", "金币", "经验"};
    const float col_x[] = {-90, 130, 330};
    for (int k = 0; k < 3; ++k)
        label(stats, std::string("stats_head") + std::to_string(k), col_x[k], 350, 200, 44,
              columns[k], 30, kGoldPale, Align::center, true);
    for (int r = 0; r < 4; ++r) {
        float y = 270.0f - 86.0f * static_cast<float>(r);
        image(stats, "stats_row" + std::to_string(r), 0, y, 840, 72, r % 2 ? kPanel : kRow,
              Shape::rounded, 14);
        label(stats, "stats_name" + std::to_string(r), -330, y, 160, 48, rows[r], 32, kGoldPale,
              Align::center, true);
        for (int k = 0; k < 3; ++k)
            c.stats_cells.push_back(label(stats,
                                          "stats_cell" + std::to_string(r) + std::to_string(k),
                                          col_x[k], y, 200, 48, "0", 32, kText));
    }
}

// Under the table: the rate's window, then the pace of the last hour in two rows (the
// experience and gold an hour; the time to the next level and the hour's own window),
// then this session's time away and all of it, with the switch beside the last.
void build_stats_lines(Node* stats, OfflineControls& c) {
    const float line_y[] = {-62, -270, -345};
    for (int i = 0; i < 3; ++i) {
        Node* line =
            label(stats, "stats_line" + std::to_string(i), 0, line_y[i], 820, 60, "",
                  i == 0 ? 24 : 30, i == 0 ? kMuted : kText, i == 0 ? Align::center : Align::left);
        line->edit_label()->wrap = true;
        c.stats_lines.push_back(line);
    }
    for (int r = 0; r < 2; ++r) {
        float y = -130.0f - 70.0f * static_cast<float>(r);
        image(stats, "pace_row" + std::to_string(r), 0, y, 840, 62, r % 2 ? kPanel : kRow,
              Shape::rounded, 14);
        for (int k = 0; k < 2; ++k) {
            const bool note = r == 1 && k == 1;
            c.pace_cells.push_back(label(stats, "pace_cell" + std::to_string(r) + std::to_string(k),
                                         k == 0 ? -205.0f : 205.0f, y, 390, 48, "—", note ? 24 : 30,
                                         note ? kMuted : kText, note ? Align::right : Align::left));
        }
    }
}

// Statistics: the table, the lines under it, the switch and the ways to close it.
void build_stats_card(Node& root, OfflineControls& c) {
    Node* stats = card_on_shade(&root, "stats", 920, 1040, c.stats);
    c.stats->button = ui::Button{};  // a tap beside the card closes it
    label(stats, "stats_title", 0, 442, 800, 70, "战斗统计", 50, kGold, Align::center, true);
    build_stats_table(stats, c);
    build_stats_lines(stats, c);
    c.choice = key(stats, "stats_choice", 270, -345, 260, 64, rgb(74, 84, 116), "离线收益:开", 26);
    c.stats_close = key(stats, "stats_close", 0, -446, 300, 100, kBlue, "关闭", 38);
    label(c.stats, "stats_close_hint", 0, -566, 920, 44, "点击空白处关闭", 28, kMuted);
}
}  // namespace

OfflineControls build_offline_panels(Node& root) {
    OfflineControls c;
    // The statistics button, at the right end of the character panel's title row.
    Node* hero_panel = zhuye::arry_image.at(+image::hero_panel);
    c.stats_open = key(hero_panel, "stats_open", 170, 131, 136, 52, kBlue, "统计", 26);
    build_progress_card(root, c);
    build_summary_card(root, c);
    build_stats_card(root, c);
    return c;
}

}  // namespace fz::layout
