// The achievements panel: eight rows a page, each a medal, the name and what earns it on the
// left, the progress (a figure and a bar) or the date earned on the right.
#include "layout/chengjiu_layout.h"

#include <string>

#include "layout/layout_kit.h"

namespace fz::layout {

namespace {
using namespace kit;
using namespace kit::panels;

constexpr int kRows = 8;
constexpr float kCardW = 960, kCardH = 1500;
constexpr float kRowW = 900, kRowH = 122, kRowStep = 134, kTopRow = 510;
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
    label(card, "chengjiu_title", 0, 680, 600, 70, "成就", 50, kGold, Align::center, true);
    c.count = label(card, "chengjiu_count", 0, 622, 600, 40, "", 28, kMuted);
    for (int k = 0; k < kRows; ++k) {
        const std::string n = "chengjiu_row" + std::to_string(k);
        const float y = kTopRow - kRowStep * static_cast<float>(k);
        ChengjiuControls::Row r;
        r.back = image(card, n, 0, y, kRowW, kRowH, k % 2 ? kPanel : kRow, Shape::rounded, 16);
        r.medal = image(r.back, n + "_medal", -394, 0, 76, 76, kGold, Shape::circle);
        image(r.medal, n + "_medal_core", 0, 0, 40, 40, rgb(255, 255, 255, 0.22f), Shape::circle);
        r.name =
            label(r.back, n + "_name", -160, 24, 380, 46, "", 32, kGoldPale, Align::left, true);
        r.miaoshu = label(r.back, n + "_line", -40, -28, 620, 38, "", 24, kMuted, Align::left);
        r.progress = label(r.back, n + "_progress", 290, 24, 300, 42, "", 27, kText, Align::right);
        Node* track =
            image(r.back, n + "_track", 300, -22, 280, 18, rgb(16, 16, 22), Shape::rounded, 9);
        r.bar = image(track, n + "_bar", 0, 0, 280, 18, rgb(82, 186, 92), Shape::rounded, 9);
        r.bar->edit_image()->left_pivot = true;
        r.when = label(r.back, n + "_when", 300, -24, 280, 36, "", 24, kGoldPale, Align::right);
        c.rows.push_back(r);
    }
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
