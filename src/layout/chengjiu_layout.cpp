// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The achievements panel: on top the three nearest their goal; then six rows a page, each a medal,
// the name and what earns it on the left, the progress (a figure and a bar) or the date earned on
// the right.
#include "layout/chengjiu_layout.h"

#include <string>

#include "layout/layout_kit.h"

namespace fz::layout {

namespace {
using namespace kit;
using namespace kit::panels;

constexpr int kRows = 6;
constexpr float kCardW = 960, kCardH = 1500;
constexpr float kRowW = 900, kRowH = 112, kRowStep = 122, kTopRow = 210;
// The nearest goals: a heading, with the count at its right, and three cards of two lines
// above the rows. Each card's lines and each row's stay apart at the large text size too.
constexpr int kNear = 3;
constexpr float kTitle = 690, kHeading = 612, kNearTop = 530, kNearH = 100, kNearStep = 104;
constexpr float kNearLine = 25;

// A nearest goal's card, the k-th: the name and the figures above, what earns it and the
// share done below.
ChengjiuControls::Near near_card(Node* card, int k) {
    const std::string n = "chengjiu_near" + std::to_string(k);
    const float y = kNearTop - kNearStep * static_cast<float>(k);
    ChengjiuControls::Near r;
    r.back = image(card, n, 0, y, kRowW, kNearH, k % 2 ? kPanel : kRow, Shape::rounded, 14);
    r.name = label(r.back, n + "_name", -430 + 150, kNearLine, 300, 40, "", 28, kGoldPale,
                   Align::left, true);
    r.progress =
        label(r.back, n + "_progress", 430 - 275, kNearLine, 550, 36, "", 24, kText, Align::right);
    r.miaoshu =
        label(r.back, n + "_line", -430 + 280, -kNearLine, 560, 34, "", 22, kMuted, Align::left);
    Node* track =
        image(r.back, n + "_track", 250, -kNearLine, 200, 12, rgb(16, 16, 22), Shape::rounded, 6);
    r.bar = image(track, n + "_bar", 0, 0, 200, 12, rgb(82, 186, 92), Shape::rounded, 6);
    r.bar->edit_image()->left_pivot = true;
    r.share =
        label(r.back, n + "_share", 430 - 35, -kNearLine, 70, 34, "", 22, kText, Align::right);
    return r;
}

// The k-th row of the list.
ChengjiuControls::Row list_row(Node* card, int k) {
    const std::string n = "chengjiu_row" + std::to_string(k);
    const float y = kTopRow - kRowStep * static_cast<float>(k);
    ChengjiuControls::Row r;
    r.back = image(card, n, 0, y, kRowW, kRowH, k % 2 ? kPanel : kRow, Shape::rounded, 16);
    r.medal = image(r.back, n + "_medal", -394, 0, 76, 76, kGold, Shape::circle);
    image(r.medal, n + "_medal_core", 0, 0, 40, 40, rgb(255, 255, 255, 0.22f), Shape::circle);
    r.name = label(r.back, n + "_name", -160, 26, 380, 46, "", 32, kGoldPale, Align::left, true);
    r.miaoshu = label(r.back, n + "_line", -40, -30, 620, 38, "", 24, kMuted, Align::left);
    r.progress = label(r.back, n + "_progress", 250, 26, 380, 42, "", 27, kText, Align::right);
    Node* track =
        image(r.back, n + "_track", 300, -22, 280, 18, rgb(16, 16, 22), Shape::rounded, 9);
    r.bar = image(track, n + "_bar", 0, 0, 280, 18, rgb(82, 186, 92), Shape::rounded, 9);
    r.bar->edit_image()->left_pivot = true;
    r.when = label(r.back, n + "_when", 300, -26, 280, 36, "", 24, kGoldPale, Align::right);
    return r;
}
}  // namespace

ChengjiuControls build_chengjiu_panel(Node& root, const OfflineControls& offline) {
    ChengjiuControls c;
    if (offline.stats && !offline.stats->children().empty()) {
        Node* stats_card = offline.stats->children().front().get();
        c.open = key(stats_card, "chengjiu_open", 350, 442, 170, 64, rgb(150, 110, 50), "成就", 28);
        // A red dot on its corner while an achievement earned waits to be looked at.
        c.mark =
            image(c.open, "chengjiu_open_mark", 76, 26, 26, 26, rgb(226, 62, 52), Shape::circle);
        c.mark->set_active(false);
    }
    Node* card = card_on_shade(&root, "chengjiu", kCardW, kCardH, c.panel);
    c.panel->button = ui::Button{};  // a tap beside the card closes it
    label(card, "chengjiu_title", 0, kTitle, 600, 70, "成就", 50, kGold, Align::center, true);
    c.count =
        label(card, "chengjiu_count", 450 - 210, kHeading, 420, 40, "", 28, kMuted, Align::right);
    label(card, "chengjiu_near_title", -450 + 210, kHeading, 420, 40, "最近的目标", 28, kGold,
          Align::left, true);
    for (int k = 0; k < kNear; ++k) c.near.push_back(near_card(card, k));
    for (int k = 0; k < kRows; ++k) c.rows.push_back(list_row(card, k));
    const float pager_y = kTopRow - kRowStep * (kRows - 1) - 120;
    c.prev = key(card, "chengjiu_prev", -300, pager_y, 220, 84, rgb(74, 84, 116), "上一页", 30);
    c.page = label(card, "chengjiu_page", 0, pager_y, 200, 50, "", 30, kText);
    c.next = key(card, "chengjiu_next", 300, pager_y, 220, 84, rgb(74, 84, 116), "下一页", 30);
    c.close = key(card, "chengjiu_close", 0, -672, 300, 100, kBlue, "关闭", 38);
    label(c.panel, "chengjiu_close_hint", 0, -kCardH / 2 - 46, kCardW, 44, "点击空白处关闭", 28,
          kMuted);
    return c;
}

}  // namespace fz::layout
