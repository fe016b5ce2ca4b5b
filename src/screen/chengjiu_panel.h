// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The achievements panel (成就), reached from the statistics panel: the goals nearest at hand
// on top, then a page of achievements at a time, earned ones first, each with what earns it,
// its progress and when it was earned.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace fz {

// What the screen design gives the panel. A design without it still judges and announces.
struct ChengjiuControls {
    struct Row {
        ui::Node* back = nullptr;      // the row's card
        ui::Node* medal = nullptr;     // image tinted by earned or not
        ui::Node* name = nullptr;      // label
        ui::Node* miaoshu = nullptr;   // label: what earns it
        ui::Node* progress = nullptr;  // label: "12,345 / 100,000", or "已达成"
        ui::Node* bar = nullptr;       // image whose x scale is the share done
        ui::Node* when = nullptr;      // label: the time it was earned
    };
    // One of the goals nearest at hand, above the pages.
    struct Near {
        ui::Node* back = nullptr;      // the line's card, inactive when there is none to show
        ui::Node* name = nullptr;      // label
        ui::Node* miaoshu = nullptr;   // label: what earns it
        ui::Node* progress = nullptr;  // label: "12,345 / 100,000"
        ui::Node* bar = nullptr;       // image whose x scale is the share done
        ui::Node* share = nullptr;     // label: "12%"
    };
    ui::Node* open = nullptr;   // on the statistics panel
    ui::Node* mark = nullptr;   // on `open`: shown while one earned is not seen yet
    ui::Node* panel = nullptr;  // the shade (closes on a tap beside the card)
    ui::Node* count = nullptr;  // label: "已达成 3 / 45"
    ui::Node* page = nullptr;   // label: "1 / 6"
    ui::Node* prev = nullptr;
    ui::Node* next = nullptr;
    ui::Node* close = nullptr;
    std::vector<Row> rows;
    std::vector<Near> near;  // nearest first
};

struct ChengjiuPanel {
    static void attach(const ChengjiuControls& c);
    static void show();
    static void refresh();
    static void turn(int pages);
    static int page();
    static int pages();
    // "2026-12-24 13:47" in the local time when the network time was known, else the
    // game clock: "游戏时间 1234".
    static std::string when_text(int64_t at, int64_t tt);
    static void reset();
};

}  // namespace fz
