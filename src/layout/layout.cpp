// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The screen design: where every control sits, how it looks, and which slot it fills.
#include "layout/layout.h"

#include <algorithm>

#include "battle/battle.h"
#include "layout/art.h"
#include "layout/chengjiu_layout.h"
#include "layout/layout_kit.h"
#include "layout/layout_offline.h"
#include "layout/map_keys.h"
#include "layout/reckon_marks.h"
#include "layout/settings_panel.h"
#include "layout/unslotted_controls.h"
#include "platform/host.h"
#include "state/globe.h"
#include "state/slots.h"
#include "widgets/floating_text.h"
#include "widgets/grid_layout.h"

namespace fz::layout {

namespace {
using ui::Align;
using ui::Color;
using ui::Node;
using ui::Shape;
using namespace kit;

Node* wrapped(Node* parent, const std::string& name, float x, float y, float w, float h,
              const std::string& text, float size, Color c = kText, Align align = Align::center) {
    Node* n = label(parent, name, x, y, w, h, text, size, c, align);
    n->edit_label()->wrap = true;
    return n;
}

void panel_group(Node* n, bool shown) {
    n->edit_group() = ui::PanelGroup{shown ? 1.0f : 0.0f, shown, shown};
}

// A raised key: a darker lip under the face, a sheen on its upper half, the caption on the
// face. Everything hangs under the button, so it shrinks and hides as one.
Node* key(Node* parent, const std::string& name, float x, float y, float w, float h, Color face,
          const std::string& caption = {}, float size = 36) {
    float r = std::min(22.0f, h / 3);
    Node* b = image(parent, name, x, y, w, h, darker(face, 0.55f), Shape::rounded, r);
    b->button = ui::Button{};
    image(b, name + "_face", 0, 3, w, h - 6, face, Shape::rounded, r);
    image(b, name + "_sheen", 0, 3 + (h - 6) / 4, w - 14, (h - 6) / 2 - 6, over(kGloss, face),
          Shape::rounded, r - 4);
    if (!caption.empty())
        label(b, name + "_caption", 0, 3, w - 16, h - 10, caption, size, kText, Align::center,
              true);
    return b;
}

// A screen panel: body, a faint gold edge, and a title with its marker at the top left.
Node* panel(Node* parent, const std::string& name, float x, float y, float w, float h,
            const std::string& title) {
    Node* p = image(parent, name, x, y, w, h, kPanel, Shape::rounded, 22);
    image(p, name + "_edge", 0, 0, w, h, over(kPanelEdge, kPanel), Shape::frame, 2);
    if (!title.empty()) {
        image(p, name + "_marker", -w / 2 + 26, h / 2 - 34, 8, 30, kGold, Shape::rounded, 4);
        label(p, name + "_title", -w / 2 + 160, h / 2 - 34, 250, 44, title, 30, kGold, Align::left,
              true);
    }
    return p;
}

// A small round icon: a coloured disc with a lighter dot, drawn before a line of text.
void dot(Node* parent, const std::string& name, float x, float y, float d, Color c) {
    image(parent, name, x, y, d, d, c, Shape::circle);
    image(parent, name + "_light", x - d * 0.15f, y + d * 0.15f, d * 0.35f, d * 0.35f,
          rgb(255, 255, 255, 0.35f), Shape::circle);
}

// A full-screen button-panel: a click on its shade closes it. The card in the middle
// carries a panel group of its own, so a tap on the card does not fall through to the
// shade; only a tap outside closes the panel.
Node* modal(Node* parent, const std::string& name, float w, float h, float y = 0) {
    Node* shade = image(parent, name, 0, 0, kDesignW, kDesignH, kShade, Shape::rect);
    shade->button = ui::Button{};
    panel_group(shade, false);
    Node* card = image(shade, name + "_card", 0, y, w, h, kPanel, Shape::rounded, 28);
    panel_group(card, true);
    image(card, name + "_edge", 0, 0, w, h, over(rgb(214, 176, 102, 0.55f), kPanel), Shape::frame,
          3);
    image(card, name + "_head", 0, h / 2 - 58, w - 24, 92, over(rgb(255, 236, 190, 0.05f), kPanel),
          Shape::rounded, 20);
    return card;
}

// A modal card's title with the line under it, at the top of a card h high: apart enough
// that at text size 大 the one stands clear of the other. What the card holds starts
// 152 units under its top.
void title_lines(Node* shade, const std::string& name, float h, const std::string& title,
                 const std::string& sub) {
    label(shade, name + "_title", 0, h / 2 - 50, 600, 64, title, 46, kGold, Align::center, true);
    label(shade, name + "_sub", 0, h / 2 - 124, 900, 38, sub, 28, kMuted);
}

// Added after a panel's content: the logic reads a panel's own labels from the front of its
// label list (title first), so the hint must come last.
void close_hint(Node* shade) {
    const Node& card = *shade->children().front();
    label(shade, shade->name + "_close_hint", 0, card.pos().y - card.h() / 2 - 46, card.w(), 44,
          "点击空白处关闭", 28, kMuted);
}

struct CardLook {
    Color portrait;  // disc behind the figure
    Color figure;    // head and shoulders
    Color edge;      // outline of the card
    Color bar;       // hit points
    int eyes = 0;    // 0 none, 1 a monster's glowing eyes
    bool crown = false;
};

// Where a fighter card's parts sit, top down: the name plate, the level badge under it,
// the portrait, the hit points and their bar. No text is set below 28 units (14 pixels on
// the small screen); the middle, between the badge and the hit points, is where the card's
// numbers float.
struct CardPlaces {
    float u;  // everything scales with the card's width
    float plate_h, plate_y;
    float badge_h, badge_y, badge_w;
    float bar_h, bar_w, bar_y;
    float hp_size, hp_h, hp_y;
    float d, py;  // the portrait's size and height
};

CardPlaces card_places(float w, float h) {
    CardPlaces p{};
    const float u = p.u = w / 150;
    p.plate_h = std::max(32 * u, 38.0f);
    p.plate_y = h / 2 - 6 * u - p.plate_h / 2;
    p.badge_h = std::max(26 * u, 34.0f);
    p.badge_y = p.plate_y - p.plate_h / 2 - 4 * u - p.badge_h / 2;
    p.badge_w = std::min(w - 24 * u, std::max(84 * u, 140.0f));
    p.bar_h = 14 * u;
    p.bar_w = w - 24 * u;
    p.bar_y = -h / 2 + 9 * u + p.bar_h / 2;
    p.hp_size = std::max(17 * u, 30.0f);
    // Room for two lines: a hit-point line too long even a size smaller breaks after its '/'.
    p.hp_h = 80;
    p.hp_y = p.bar_y + p.bar_h / 2 + 2 + p.hp_h / 2;
    // The portrait fills what lies between the badge and the hit points' single line.
    const float top = p.badge_y - p.badge_h / 2 - 4;
    const float bottom = p.bar_y + p.bar_h / 2 + 2 + 1.3f * p.hp_size;
    p.d = std::min(w * 0.64f, top - bottom);
    p.py = (top + bottom) / 2;
    return p;
}

// The portrait disc and the figure on it; a face drawing, where there is one, takes the
// place of the disc and its figure.
Node* card_portrait(Node* card, const std::string& name, const CardPlaces& p,
                    const CardLook& look) {
    const float d = p.d, py = p.py;
    Node* portrait = image(card, name + "_portrait", 0, py, d, d, look.portrait, Shape::circle);
    image(card, name + "_head", 0, py + d * 0.12f, d * 0.38f, d * 0.38f, look.figure, Shape::circle)
        ->edit_image()
        ->stand_in = true;
    image(card, name + "_body", 0, py - d * 0.27f, d * 0.62f, d * 0.32f, look.figure,
          Shape::rounded, d * 0.15f)
        ->edit_image()
        ->stand_in = true;
    return portrait;
}

// A monster's glowing eyes and a boss's crown, on the figure's head.
void card_marks(Node* card, const std::string& name, const CardPlaces& p, const CardLook& look) {
    const float d = p.d, head_y = p.py + d * 0.12f;
    if (look.eyes) {
        for (float ex : {-0.075f, 0.075f})
            image(card, name + "_eye", ex * d, head_y + d * 0.01f, d * 0.09f, d * 0.065f,
                  rgb(255, 86, 64), Shape::circle)
                ->edit_image()
                ->stand_in = true;
    }
    if (look.crown) {
        // On the head, inside the portrait: clear of the badge above it.
        for (float cx : {-0.11f, 0.0f, 0.11f})
            image(card, name + "_crown", cx * d, head_y + d * (cx == 0 ? 0.2f : 0.17f), d * 0.08f,
                  d * 0.08f, kGold, Shape::circle)
                ->edit_image()
                ->stand_in = true;
    }
}

// A fighter card. Images: [0] the card, [1] bar track, [2] bar, [3] portrait disc, [4] head,
// [5] shoulders, [6] name plate, [7] level badge, [8] outline, [9] anchor of the combat
// numbers; labels [0] hit points, [1] name, [2] level. The anchor comes after the labels:
// numbers pooled under it must not move the card's own labels in its label list.
Node* fighter_card(Node* parent, const std::string& name, float x, float y, float w, float h,
                   const CardLook& look, const std::string& caption) {
    Node* card = image(parent, name, x, y, w, h, kCard, Shape::rounded, 18);
    card->button = ui::Button{};
    panel_group(card, true);
    const CardPlaces p = card_places(w, h);
    const float u = p.u;
    image(card, name + "_bar_track", 0, p.bar_y, p.bar_w, p.bar_h, rgb(16, 16, 22), Shape::rounded,
          7 * u);
    Node* bar =
        image(card, name + "_bar", 0, p.bar_y, p.bar_w, p.bar_h, look.bar, Shape::rounded, 7 * u);
    bar->edit_image()->left_pivot = true;
    Node* portrait = card_portrait(card, name, p, look);
    image(card, name + "_plate", 0, p.plate_y, w - 14 * u, p.plate_h, rgb(22, 24, 34),
          Shape::rounded, 10 * u);
    image(card, name + "_badge", 0, p.badge_y, p.badge_w, p.badge_h, rgb(140, 54, 40),
          Shape::rounded, p.badge_h / 2);
    image(card, name + "_edge", 0, 0, w, h, over(look.edge, kCard), Shape::frame, 3 * u);
    Node* hp = label(card, name + "_hp", 0, p.hp_y, w - 6 * u, p.hp_h, "", p.hp_size, kText);
    hp->edit_label()->min_size = 28;
    hp->edit_label()->bottom = true;
    Node* name_plate = label(card, name + "_name", 0, p.plate_y, w - 20 * u, p.plate_h - 2, caption,
                             std::max(24 * u, 28.0f), kGoldPale, Align::center, true);
    // The hero's face is always the hero's; a monster's follows its name.
    if (caption == "主角")
        portrait->edit_image()->sprite = kHeroFace;
    else
        follow_art(name_plate, ArtOf::foe, portrait);
    label(card, name + "_level", 0, p.badge_y, p.badge_w - 6, p.badge_h - 2, "",
          std::clamp(20 * u, 28.0f, 30.0f), kGoldPale);
    Node* anchor = image(card, name + "_anchor", 0, 0, 2, 2, kClear, Shape::none);
    anchor->container = true;
    card_marks(card, name, p, look);
    card->add_behaviour(std::make_unique<battle>());
    card->add_behaviour(std::make_unique<jianyin2>());
    return card;
}

// No text on any screen is set below kLeastText units, 14 pixels on the small screen:
// whatever a builder asked for less is raised to it. (A label of size 1 is a message
// copy's root, which never shows a text of its own.)
constexpr float kLeastText = 28;
void legible_texts(Node& root) {
    root.for_each([](Node& n) {
        if (!n.label() || n.label()->font_size <= 1) return;
        float sy = 1;
        for (const Node* p = &n; p; p = p->parent()) sy *= std::abs(p->scale().y);
        if (sy > 0 && n.label()->font_size * sy < kLeastText)
            n.edit_label()->font_size = kLeastText / sy;
    });
}

// Unused slots still exist so every index of the arrays names a control.
Node* spare(Node* holder, const std::string& name) {
    Node* n = node(holder, name, 0, 0, 0, 0);
    n->button = ui::Button{};
    return n;
}

// What the forge's recipes ask for, in recipe order.
struct Recipe {
    const char* caption;
    const char* needs;
};
constexpr Recipe kRecipes[12] = {
    {"合成吞虹剑", "满级铁剑 头盔 铠甲 泣血\n金币×1000"},
    {"合成磐石", "满级铁剑 头盔 铠甲 狂骨\n金币×1000"},
    {"合成追月弓", "满级铁剑 头盔 铠甲 迅捷\n金币×1000"},
    {"合成遇强则强", "吞虹剑 磐石 追月弓\n金币×10000 龙魂晶石×10"},
    {"合成龙胆", "满级泣血 狂骨 迅捷\n龙魂晶石×5"},
    {"升级遇强则强", "消耗龙胆一个\n一半机会升一级"},
    {"合成绝世好剑", "满级极品剑 极品盔 极品甲 方天戟\n金币×10000"},
    {"融合绝世好剑Ⅱ", "满级方天戟 融合石×5\n一半机会成功"},
    {"融合绝世好剑Ⅲ", "满级狂骨 融合石×5\n一半机会成功"},
    {"融合绝世好剑Ⅳ", "满级狂骨 融合石×5\n一半机会成功"},
    {"融合绝世好剑Ⅴ", "满级泣血 融合石×5\n一半机会成功"},
    {"融合绝世好剑Ⅵ", "满级泣血 融合石×5\n一半机会成功"},
};

// Top bar: where we are and what we have on the first line, the clock below.
void build_top_bar(Node* screen) {
    auto& T = zhuye::arry_text;
    Node* top = image(screen, "top_bar", 0, 900, 1040, 112, kPanelDeep, Shape::rounded, 22);
    image(top, "top_edge", 0, 0, 1040, 112, over(kPanelEdge, kPanelDeep), Shape::frame, 2);
    image(top, "map_pin", -488, 22, 26, 26, rgb(214, 92, 70), Shape::circle);
    image(top, "map_pin_hole", -488, 22, 10, 10, kPanelDeep, Shape::circle);
    T[+text::map_label] =
        label(top, "map_label", -180, 22, 580, 48, "", 36, kGoldPale, Align::left, true);
    // Room for a purse of eleven digits.
    dot(top, "coin", 232, 22, 30, kGold);
    T[+text::gold] = label(top, "gold", 381, 22, 266, 44, "", 30, kGold, Align::left, true);
    T[+text::clock] = label(top, "clock", -380, -28, 220, 38, "", 28, kMuted, Align::left);
}

// Hint strip.
void build_hint_strip(Node* screen) {
    Node* hint = image(screen, "hint_strip", 0, 812, 1040, 50,
                       over(rgb(255, 255, 255, 0.04f), kBackdrop), Shape::rounded, 25);
    image(hint, "hint_tag", -474, 0, 76, 36, rgb(112, 80, 34), Shape::rounded, 18);
    label(hint, "hint_tag_text", -474, 0, 72, 32, "提示", 22, kGoldPale, Align::center, true);
    zhuye::arry_text[+text::hint] =
        label(hint, "hint", 40, 0, 920, 40, "", 26, rgb(204, 206, 218), Align::left);
}

// Battle field: the character on the left, the monster row sliding in on the right.
// Dark enough that every colour of the floating numbers reads on it.
void build_battle_field(Node* screen) {
    auto& B = zhuye::arry_but;
    auto& I = zhuye::arry_image;
    Node* field = image(screen, "field", 0, 476, 1040, 600, kFieldSky, Shape::rounded, 26);
    field->set_clips_floating(true);  // combat numbers and messages stay inside the battle panel
    // No moon: the sky between the character and the monsters is where the rewards rise.
    // The region's backdrop follows the map label; without one, a plain night field.
    follow_art(zhuye::arry_text.at(+text::map_label), ArtOf::map, field);
    for (Node* n :
         {image(field, "hill", -240, -40, 380, 120, rgb(40, 56, 62), Shape::circle),
          image(field, "ground", 0, -170, 1040, 260, kFieldGround, Shape::rounded, 26),
          image(field, "ground_line", 0, -40, 1040, 4, rgb(120, 140, 100, 0.25f), Shape::rect)})
        n->edit_image()->stand_in = true;
    image(field, "field_edge", 0, 0, 1040, 600, over(kPanelEdge, rgb(40, 50, 50)), Shape::frame, 2);

    const CardLook hero{
        rgb(62, 98, 140), rgb(238, 204, 156), rgb(236, 194, 98, 0.85f), rgb(82, 186, 92), 0, false};
    const CardLook grunt{
        rgb(66, 84, 64), rgb(150, 188, 126), rgb(150, 160, 180, 0.45f), rgb(206, 64, 56), 1, false};
    const CardLook chief{
        rgb(104, 36, 44), rgb(214, 132, 122), rgb(236, 140, 90, 0.9f), rgb(214, 56, 50), 1, true};
    B[+but::hero] = fighter_card(field, "hero", -412, 80, 200, 300, hero, "主角");
    // The battle director slides the row from x 540 to 260 of its parent. The rail, its
    // parent, maps that onto a short step at the panel's right, so no card leaves the panel
    // while it comes in; the row undoes the rail's squeeze for what it carries.
    Node* rail = node(field, "monster_rail", kRowRest - kRowHome * kRailSqueeze, 0, 0, 0);
    rail->edit_scale() = {kRailSqueeze, 1, 1};
    Node* row = image(rail, "monster_row", 260, 0, 520, 520, kClear, Shape::none);
    row->edit_scale() = {1 / kRailSqueeze, 1, 1};
    I[+image::monster_row] = row;
    // The group is drawn at twice its height and each card at half its own, so the cards
    // sit where they always did while their positions in the group stay small: a kill's
    // gold and experience float from the beaten card's position under the reward anchor,
    // and a compact grid keeps them within the reward column.
    Node* group = image(row, "monster_group", 0, 0, 520, 260, kClear, Shape::none);
    I[+image::monster_group] = group;
    group->edit_scale() = {1, 2, 1};
    panel_group(group, true);
    for (int k = 0; k < 6; ++k) {
        float x = -kMonsterPitch + kMonsterPitch * static_cast<float>(k % 3);
        float y = 73.0f - 146.0f * static_cast<float>(k / 3);
        Node* card =
            fighter_card(group, "monster" + std::to_string(k), x, y, kMonsterW, 280, grunt, "");
        card->edit_scale() = {1, 0.5f, 1};
    }
    B[+but::boss] = fighter_card(row, "boss", 0, 0, 280, 410, chief, "");
    globe::CanvasGroup_Transform_dis(B[+but::boss], 0);
    Node* rewards = image(field, "reward_anchor", 260, 0, 2, 2, kClear, Shape::none);
    I[+image::reward_anchor] = rewards;
    rewards->container = true;
    // Under the character, at the panel's lower left corner: the reward column starts above
    // it.
    zhuye::arry_text[+text::drop_progress] = wrapped(field, "drop_progress", -378, -192, 268, 200,
                                                     "", 28, rgb(196, 204, 180), Align::left);
}

// Character panel: eight lines in two columns, each with its own coloured dot.
void build_character_panel(Node* screen) {
    Node* panel_node = panel(screen, "hero_panel", -265, -5, 510, 330, "角色属性");
    zhuye::arry_image[+image::hero_panel] = panel_node;
    const char* stat_names[] = {"level", "exp", "atk", "hp", "speed", "def", "crit", "steal"};
    const Color stat_colors[] = {kGold,
                                 rgb(150, 120, 220),
                                 rgb(222, 84, 70),
                                 rgb(86, 186, 96),
                                 rgb(80, 190, 210),
                                 rgb(90, 130, 220),
                                 rgb(236, 150, 60),
                                 rgb(200, 90, 170)};
    // Five rows under the title: the level; the experience across the whole panel, with
    // room for the longest it gets ("经验:1399999.9/1400000"); the six attributes below in
    // two columns.
    const float rows[8][2] = {{-225, 84},  {-225, 32}, {-225, -20},  {15, -20},
                              {-225, -72}, {15, -72},  {-225, -124}, {15, -124}};
    for (int k = 0; k < 8; ++k) {
        float col = rows[k][0], y = rows[k][1];
        float w = k == 1 ? 440.0f : 208.0f;
        dot(panel_node, std::string("stat_dot_") + stat_names[k], col, y, 16, stat_colors[k]);
        label(panel_node, std::string("hero_") + stat_names[k], col + 14 + w / 2, y, w, 44, "", 28,
              kText, Align::left);
    }
}

// Map navigation: the current map in the middle, a neighbour on each side.
void build_map_panel(Node* screen) {
    auto& B = zhuye::arry_but;
    Node* nav = panel(screen, "map_nav", 265, -5, 510, 330, "地图");
    // Where we are, at the title's right; the four neighbours in a compass under it, each
    // with its direction, its name, the level of the monsters there (unslotted_controls) and the
    // reckoning's mark (reckon_marks), all inside the key.
    Node* here = key(nav, "map_here", 116, 128, 256, 52, rgb(100, 70, 30));
    B[+but::map_here] = here;
    // Side by side without overlapping, each set smaller at 大 rather than run into the other.
    fit_key_line(
        label(here, "map_here_name", 57, 3, 138, 40, "", 28, kGoldPale, Align::center, true));
    fit_key_line(label(here, "map_here_tag", -69, 3, 114, 40, "当前位置", 28, rgb(236, 210, 150)));
    const char* dir_names[] = {"north", "south", "west", "east"};
    const char* dir_tags[] = {"北", "南", "西", "东"};
    for (size_t k = 0; k < 4; ++k) {
        std::string n = std::string("map_") + dir_names[k];
        const MapKeyLines at = map_key_lines(k);
        // A deep blue: the danger colour of a level and the pale one both read on it.
        Node* b = key(nav, n, at.key.x, at.key.y, at.key.w, at.key.h, rgb(36, 62, 100));
        B[+but::map_north + k] = b;
        fit_key_line(label(b, n + "_name", at.name.x, at.name.y, at.name.w, at.name.h, "", 28,
                           kText, at.one_line ? Align::left : Align::center, true));
        fit_key_line(label(b, n + "_tag", at.tag.x, at.tag.y, at.tag.w, at.tag.h, dir_tags[k], 28,
                           kGoldPale, Align::center, true));
        panel_group(b, false);
    }
}

// Equipment bag: six slots, each tinted by quality (background, then frame).
void build_bag(Node* screen) {
    Node* bag = panel(screen, "bag", 0, -314, 1040, 260, "装备");
    zhuye::arry_image[+image::bag] = bag;
    label(bag, "bag_hint", 300, 96, 400, 36, "点击装备查看详情", 22, kMuted, Align::right);
    for (int k = 0; k < 6; ++k) {
        std::string n = "bag_slot" + std::to_string(k);
        float x = -425.0f + 170.0f * static_cast<float>(k);
        Node* slot = image(bag, n, x, -22, 150, 170, globe::clo_sz_zb[0], Shape::rounded, 16);
        slot->button = ui::Button{};
        image(slot, n + "_frame", 0, 0, 150, 170, globe::clo_sz_zb_k[0], Shape::frame, 4);
        // The piece's icon at the top, its name under it, the level at the foot.
        image(slot, n + "_dim", 0, -22, 136, 40, kDim, Shape::rounded, 12);
        image(slot, n + "_foot", 0, -64, 136, 38, rgb(0, 0, 0, 0.42f), Shape::rounded, 12);
        Node* name = label(slot, n + "_name", 0, -22, 146, 38, "", 28, kText, Align::center, true);
        label(slot, n + "_level", 0, -64, 130, 38, "", 28, kGoldPale);
        image(slot, n + "_icon", 0, 38, 76, 76, kText, Shape::none);
        follow_art(name, ArtOf::gear, n + "_icon");
    }
}

// Item list, and the template of its buttons.
void build_items(Node* screen, Node* templates) {
    Node* items = panel(screen, "items", 0, -598, 1040, 280, "物品");
    label(items, "items_hint", 300, 106, 400, 36, "点击物品查看或使用", 22, kMuted, Align::right);
    Node* list = node(items, "item_list", 0, -22, 980, 200);
    zhuye::funqin_sz[+box::item_list] = list;
    list->container = true;
    auto* grid = list->add_behaviour(std::make_unique<GridLayout>());
    grid->columns = 5;
    grid->cell_w = 188;
    grid->cell_h = 92;
    Node* entry =
        image(templates, "item_template", 0, 0, 188, 92, rgb(58, 64, 90), Shape::rounded, 16);
    zhuye::arry_but[+but::item_template] = entry;
    entry->button = ui::Button{};
    // The icon and the name on the first line, the count across the whole key under them
    // (a purse of nine digits at 28 units needs it).
    Node* name = label(entry, "item_name", 25, 16, 138, 38, "", 28, kText, Align::center, true);
    label(entry, "item_count", 0, -24, 180, 38, "", 28, kGold);
    image(entry, "item_edge", 0, 0, 188, 92, over(rgb(255, 255, 255, 0.10f), rgb(58, 64, 90)),
          Shape::frame, 2);
    image(entry, "item_icon", -68, 16, 44, 44, kText, Shape::none);
    follow_art(name, ArtOf::item, "item_icon");
}

// Bottom actions.
void build_actions(Node* screen) {
    auto& B = zhuye::arry_but;
    Node* actions = node(screen, "actions", 0, -826, 1040, 140);
    B[+but::open_shop] = key(actions, "open_shop", -350, 0, 320, 124, kRed, "商店", 44);
    B[+but::open_forge] = key(actions, "open_forge", 0, 0, 320, 124, kBronze, "铁匠铺", 44);
    B[+but::open_help] = key(actions, "open_help", 350, 0, 320, 124, kBlue, "玩法", 44);
}

void build_item_detail(Node& root) {
    Node* detail = modal(&root, "item_detail", 820, 600)->parent();
    zhuye::arry_but[+but::item_detail] = detail;
    label(detail, "item_detail_title", 0, 242, 740, 64, "", 44, kGold, Align::center, true);
    wrapped(detail, "item_detail_text", 0, 40, 720, 240, "", 32);
    Node* use = key(detail, "use_item", 0, -210, 300, 104, kRed, "使用", 40);
    zhuye::arry_but[+but::use_item] = use;
    panel_group(use, false);
}

// The shop's list with the template of its offers, then an offer's detail.
void build_shop(Node& root, Node* templates) {
    auto& B = zhuye::arry_but;
    // Each offer takes three lines at the left (name, the level held, what it adds) and the
    // price at the right; at text size 大 the three still stand clear of each other.
    constexpr float kOfferH = 188, kOfferGap = 12, kOffers = 6;
    constexpr float kListH = kOffers * kOfferH + (kOffers - 1) * kOfferGap;
    Node* shop = modal(&root, "shop", 920, 1360)->parent();
    B[+but::shop] = shop;
    title_lines(shop, "shop", 1360, "商店", "点击商品查看详情与购买");
    Node* list = node(shop, "shop_list", 0, 528 - kListH / 2, 840, kListH);
    zhuye::funqin_sz[+box::shop_list] = list;
    list->container = true;
    auto* shop_grid = list->add_behaviour(std::make_unique<GridLayout>());
    shop_grid->columns = 1;
    shop_grid->cell_w = 840;
    shop_grid->cell_h = kOfferH;
    shop_grid->gap_y = kOfferGap;
    Node* offer =
        image(templates, "offer_template", 0, 0, 840, kOfferH, rgb(54, 60, 86), Shape::rounded, 22);
    B[+but::offer_template] = offer;
    offer->button = ui::Button{};
    // The level held goes between the name and what it adds, and the padlock with its word
    // beside the name, up to the coin (reach_panels.cpp): the longest name is three
    // characters.
    Node* offer_name =
        label(offer, "offer_name", -110, 52, 380, 62, "", 36, kText, Align::left, true);
    label(offer, "offer_attr", -110, -58, 380, 48, "", 28, rgb(130, 206, 140), Align::left);
    label(offer, "offer_price", 322, 0, 180, 58, "", 36, kGold, Align::left, true);
    image(offer, "offer_accent", -408, 0, 8, 140, kGold, Shape::rounded, 4);
    dot(offer, "offer_coin", 208, 0, 34, kGold);
    image(offer, "offer_edge", 0, 0, 840, kOfferH, over(rgb(255, 255, 255, 0.08f), rgb(54, 60, 86)),
          Shape::frame, 2);
    image(offer, "offer_icon", -340, 0, 96, 96, kText, Shape::none);
    follow_art(offer_name, ArtOf::gear, "offer_icon");

    Node* detail = modal(&root, "offer_detail", 800, 580)->parent();
    B[+but::offer_detail] = detail;
    label(detail, "offer_detail_name", 0, 232, 720, 64, "", 44, kGold, Align::center, true);
    wrapped(detail, "offer_detail_text", 0, 40, 700, 220, "", 32);
    B[+but::buy] = key(detail, "buy", 0, -200, 300, 104, kRed, "购买", 40);
}

void build_gear_detail(Node& root) {
    Node* detail = modal(&root, "gear_detail", 800, 800)->parent();
    zhuye::arry_but[+but::gear_detail] = detail;
    label(detail, "gear_detail_title", 0, 342, 720, 64, "", 44, kGold, Align::center, true);
    wrapped(detail, "gear_detail_text", 0, 40, 680, 440, "", 34, kText);
    zhuye::arry_but[+but::sell] = key(detail, "sell", 0, -300, 300, 104, kRed, "出售", 40);
}

void build_boss_panel(Node& root) {
    Node* boss = modal(&root, "boss_panel", 840, 720)->parent();
    zhuye::arry_but[+but::boss_panel] = boss;
    label(boss, "boss_name", 0, 302, 760, 70, "", 52, rgb(240, 120, 90), Align::center, true);
    wrapped(boss, "boss_text", 0, 50, 740, 300, "", 30);
    zhuye::arry_but[+but::challenge] = key(boss, "challenge", 0, -262, 320, 112, kRed, "挑战", 44);
    close_hint(boss);
    // Under the description: the boss's level, hit points and attack.
    label(boss, "boss_stats", 0, -150, 760, 48, "", 30, kGoldPale, Align::center, true);
    // Between the description and the boss's figures; tall enough for its word at 大.
    reckon_pill(boss, "boss_mark", -200, -84, 140, 64, 32);
    label(boss, "boss_mark_line", 120, -84, 480, 48, "", 30, kText, Align::left);
}

void build_forge(Node& root) {
    // Each recipe holds its name, two lines of what it asks and, on the band at its foot,
    // two of what is missing (reach_panels.cpp); at text size 大 those lines are set a
    // little smaller rather than run into each other. Six rows of two fill the screen's
    // height, with the note on 满级 under them.
    constexpr float kCardW = 1040, kCardH = 1740, kRecipeW = 508, kRecipeH = 240;
    Node* forge = modal(&root, "forge", kCardW, kCardH)->parent();
    zhuye::arry_but[+but::forge] = forge;
    title_lines(forge, "forge", kCardH, "铁匠铺", "满级装备和材料可以合成更强的神器");
    for (int k = 0; k < 12; ++k) {
        float x = (k % 2 == 0 ? -1.0f : 1.0f) * (kRecipeW / 2 + 4);
        float y = kCardH / 2 - 158 - kRecipeH / 2 - (kRecipeH + 8) * static_cast<float>(k / 2);
        Node* r = key(forge, "recipe" + std::to_string(k), x, y, kRecipeW, kRecipeH, kBronze);
        label(r, "recipe_name" + std::to_string(k), 0, 44, kRecipeW - 28, 48, kRecipes[k].caption,
              34, kGoldPale, Align::center, true);
        wrapped(r, "recipe_needs" + std::to_string(k), 0, -26, kRecipeW - 24, 84, kRecipes[k].needs,
                23, rgb(246, 238, 226));
        // The piece it makes: the caption after its verb (合成, 升级, 融合).
        Node* icon = image(r, "recipe_icon" + std::to_string(k), -kRecipeW / 2 + 40, 87, 64, 64,
                           kText, Shape::none);
        icon->edit_image()->sprite =
            art_for(ArtOf::gear, std::string(kRecipes[k].caption).substr(6));
    }
}

// The opening panel: only labels besides its start button, the decorations add the rest.
void build_opening(Node& root) {
    Node* opening = image(&root, "opening", 0, 0, kDesignW, kDesignH, rgb(14, 16, 24), Shape::rect);
    zhuye::arry_but[+but::opening] = opening;
    opening->button = ui::Button{};
    panel_group(opening, false);
    // Room under the title for the line below it at text size 大 too.
    label(opening, "opening_title", 0, 432, 900, 260, "方志", 230, kGold, Align::center, true);
    label(opening, "opening_sub", 0, 176, 900, 64, "一个人的三国征途", 46, kGoldPale);
    label(opening, "opening_motto", 0, 110, 900, 44, "—— 自动征战 · 收集装备 · 锻造神器 ——", 28,
          rgb(196, 160, 96));
    Node* start = image(opening, "start", 0, -330, 480, 150, kRed, Shape::rounded, 34);
    zhuye::arry_but[+but::start] = start;
    start->button = ui::Button{};
    label(start, "start_caption", 0, 0, 440, 120, "开始游戏", 56, kText, Align::center, true);
    label(opening, "opening_hint", 0, -470, 900, 44, "点击开始,角色会自己战斗", 28, kMuted);
    label(opening, "opening_keys", 0, -880, 1000, 40,
          "回车开始 · Tab 切换按钮 · M 音效 · F11 全屏 · Esc 关闭面板", 26, kMuted);
}

void build_help(Node& root) {
    Node* help = modal(&root, "help", 880, 1140)->parent();
    zhuye::arry_but[+but::help] = help;
    label(help, "help_title", 0, 512, 600, 64, "玩法", 46, kGold, Align::center, true);
    wrapped(help, "help_text", 0, 200, 780, 560,
            "· 角色会自动和当前地图的怪物战斗。\n"
            "· 击败小怪获得金币和经验,还会掉落果实。\n"
            "· 在物品栏使用果实,永久提升属性。\n"
            "· 在商店购买装备,重复购买可以升级。\n"
            "· 装备满级后,到铁匠铺合成神器。\n"
            "· 用方向按钮前往相邻地图,越远越强。\n"
            "· 地图下的“下一步”是最值得做的事,点它前往。\n"
            // A no-break space: the line is longer than the panel and must not break there.
            "·\u00a0地图按钮和首领面板上的标记是按角色现在的属性算出的胜负:能赢、难赢(时胜"
            "时负或赢得很险)、打不过。\n"
            "· 击败首领进入新的阶段,解锁极品装备。",
            32, kText, Align::left);
    wrapped(help, "help_keys", 0, -250, 780, 340,
            "键盘:Tab / Shift+Tab 切换按钮 · 回车或空格 按下\n"
            "方向键 前往相邻地图 · Esc 关闭面板 · W 世界地图\n"
            "S 商店 · F 铁匠铺 · T 统计 · A 成就 · H 玩法 · O 设置\n"
            "M 音效 · F11 全屏(无面板时 Esc 退出全屏)\n"
            "手柄:方向键或左摇杆 同方向键 · A 按下 · B 关闭面板\n"
            "X / Y 切换按钮 · Start 设置 · LB / RB 切换面板\n"
            "(商店、铁匠铺、统计、成就,循环)",
            26, kGoldPale, Align::left);
    zhuye::arry_but[+but::close_help] =
        key(help, "close_help", 0, -476, 300, 100, kBlue, "知道了", 38);
}

// Stage message: a shade of its own; its close button leads to the resume cover.
void build_stage_message(Node& root) {
    Node* stage = image(&root, "stage_message", 0, 0, kDesignW, kDesignH, kShade, Shape::rect);
    zhuye::arry_image[+image::stage_message] = stage;
    panel_group(stage, false);
    Node* stage_card = image(stage, "stage_card", 0, 40, 880, 780, kPanel, Shape::rounded, 28);
    image(stage_card, "stage_edge", 0, 0, 880, 780, rgb(236, 194, 98, 0.8f), Shape::frame, 4);
    image(stage_card, "stage_head", 0, 300, 856, 120, rgb(255, 236, 190, 0.07f), Shape::rounded,
          22);
    label(stage, "stage_title", 0, 340, 800, 80, "阶段通关", 60, kGold, Align::center, true);
    zhuye::arry_text[+text::stage_text] = wrapped(stage, "stage_text", 0, 90, 760, 340, "", 36);
    key(stage, "stage_close", 0, -236, 340, 116, kRed, "继续征战", 44);
}

void build_resume_cover(Node& root) {
    Node* resume =
        image(&root, "resume", 0, 0, kDesignW, kDesignH, rgb(6, 7, 12, 0.62f), Shape::rect);
    zhuye::arry_but[+but::resume] = resume;
    resume->button = ui::Button{};
    panel_group(resume, false);
    image(resume, "resume_band", 0, 0, kDesignW, 220, rgb(0, 0, 0, 0.45f), Shape::rect);
    label(resume, "resume_text", 0, 22, 900, 80, "点击屏幕继续战斗", 56, kGold, Align::center,
          true);
    label(resume, "resume_sub", 0, -50, 900, 40, "战斗已暂停", 28, kMuted);
}

void build_age_cover(Node& root) {
    Node* cover = image(&root, "age_cover", 0, 0, kDesignW, kDesignH, rgb(12, 13, 19), Shape::rect);
    zhuye::arry_but[+but::age_cover] = cover;
    cover->button = ui::Button{};
    panel_group(cover, false);
    Node* age_card = image(cover, "age_cover_card", 0, 60, 820, 360, kPanel, Shape::rounded, 28);
    image(age_card, "age_cover_edge", 0, 0, 820, 360, rgb(214, 176, 102, 0.55f), Shape::frame, 3);
    label(cover, "age_cover_text", 0, 110, 760, 80, "暂时无法进入游戏", 54, kGold, Align::center,
          true);
    label(cover, "age_cover_sub", 0, 10, 760, 40, "实名认证的结果见屏幕下方", 30, kMuted);
    image(cover, "age_cover_band", 0, -926, 1040, 60, rgb(255, 255, 255, 0.08f), Shape::rounded,
          30);

    // The age-check result stays readable above its cover.
    zhuye::arry_text[+text::age_result] =
        label(&root, "age_result", 0, -926, 1000, 40, "", 26, kMuted);
}

// Floating messages rise above everything; combat numbers float on the battle field.
void build_floating_texts(Node& root, Node* templates) {
    auto& T = zhuye::arry_text;
    Node* messages = node(&root, "messages", 0, 200, 0, 0);
    zhuye::funqin_sz[+box::messages] = messages;
    messages->container = true;
    Node* message = label(templates, "message_template", 0, 0, 760, 76, "", 1);
    T[+text::message_template] = message;
    panel_group(message, true);
    message->edit_group()->interactable = false;
    message->edit_group()->blocks = false;
    Node* back =
        image(message, "message_back", 0, 0, 780, 76, rgb(10, 10, 16, 0.86f), Shape::rounded, 38);
    image(back, "message_edge", 0, 0, 780, 76, rgb(236, 194, 98, 0.45f), Shape::frame, 2);
    label(message, "message_text", 0, 0, 740, 64, "", 32, kGoldPale);
    message->add_behaviour(std::make_unique<text_dis>());

    // Wide: the lanes narrow the numbers' frame in x, and the box must still hold them.
    Node* number =
        label(templates, "combat_number", 0, 0, 2000, 48, "", 26, kText, Align::center, true);
    T[+text::combat_number] = number;
    panel_group(number, true);
    number->edit_group()->interactable = false;
    number->edit_group()->blocks = false;
    number->add_behaviour(std::make_unique<text_dis>());
}

// The spares stand in the unused slots.
void build_spares(Node* templates) {
    Node* spare_box = node(templates, "spare_container", 0, 0, 0, 0);
    zhuye::funqin_sz[+box::unused_0] = spare_box;
    spare_box->container = true;
    for (but i : {but::unused_1, but::unused_2, but::unused_3, but::unused_26})
        zhuye::arry_but[+i] = spare(templates, "spare" + std::to_string(+i));
}
}  // namespace

ScreenLayout build_screen(Node& root) {
    ScreenLayout s;
    zhuye::arry_but.assign(+but::count, nullptr);
    zhuye::arry_image.assign(+image::count, nullptr);
    zhuye::arry_text.assign(+text::count, nullptr);
    zhuye::funqin_sz.assign(+box::count, nullptr);

    root.set_size(kDesignW, kDesignH);
    Node* screen = image(&root, "screen", 0, 0, kDesignW, kDesignH, kBackdrop, Shape::rect);

    // Templates live under an inactive holder: never drawn, only copied.
    Node* templates = node(&root, "templates", 0, 0, 0, 0);
    templates->set_active(false);

    build_top_bar(screen);
    build_hint_strip(screen);
    build_battle_field(screen);
    build_character_panel(screen);
    build_map_panel(screen);
    build_bag(screen);
    build_items(screen, templates);
    build_actions(screen);

    // Panels, drawn above the screen in this order.
    build_item_detail(root);
    build_shop(root, templates);
    build_gear_detail(root);
    build_boss_panel(root);
    build_forge(root);
    build_opening(root);
    build_help(root);
    build_stage_message(root);
    build_resume_cover(root);
    build_age_cover(root);
    build_floating_texts(root, templates);

    for (but m :
         {but::item_detail, but::shop, but::offer_detail, but::gear_detail, but::forge, but::help})
        close_hint(zhuye::arry_but[+m]);

    build_spares(templates);
    s.extras = build_extras();
    s.offline = build_offline_panels(root);
    s.chengjiu = build_chengjiu_panel(root, s.offline);
    s.extras->settings = build_settings_panel(root);
    legible_texts(root);
    return s;
}

void wire_design_controls() {
    Node* stage = zhuye::arry_image.at(+image::stage_message);
    Node* close = stage->buttons().at(0);
    Node* resume = zhuye::arry_but.at(+but::resume);
    close->button->on_click.push_back([stage, resume] {
        platform::host().audio().play(platform::Sound::click);
        globe::CanvasGroup_Transform_dis(stage, 0);
        globe::CanvasGroup_Transform_dis(resume, 1);
    });
}

}  // namespace fz::layout
