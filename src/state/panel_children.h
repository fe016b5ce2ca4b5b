// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The children of the panels the game writes, by name. Each enum lists the labels (or the
// images) on and under one panel in hierarchy order, the order console paths such as
// `image[0]/text[3]` count in; the screen design builds them in this order.
#pragma once

#include <cstddef>
#include <string>

#include "platform/ui.h"

namespace fz {

// The character panel (image::hero_panel): its labels.
enum class hero_line : std::size_t {
    title = 0,  // "角色属性"
    level = 1,  // "等级:…"
    exp = 2,    // "经验:…/…", the experience to the next level
    atk = 3,    // "攻击:…"
    hp = 4,     // "血量:…"
    sudu = 5,   // "速度:…"
    def = 6,    // "防御:…"
    cri = 7,    // "暴击:…"
    xixue = 8,  // "吸血:…"
};

// A fighter card (but::hero, but::boss, the monster row's cards): its labels.
enum class card_text : std::size_t {
    hp = 0,     // "hit points/most"
    name = 1,   // the fighter's name on its plate
    level = 2,  // "Lv …" on its badge
};

// A fighter card's images.
enum class card_image : std::size_t {
    card = 0,         // the card itself
    bar_track = 1,    // behind the hit-point bar
    bar = 2,          // the hit-point bar, scaled in x by the share left
    portrait = 3,     // the disc behind the figure
    head = 4,         // the figure's head
    shoulders = 5,    // the figure's shoulders
    name_plate = 6,   // under the name
    level_badge = 7,  // under the level
    outline = 8,      // the card's edge
    anchor = 9,       // the combat numbers float under it
};

// A map key (but::map_here and the four neighbours): its labels.
enum class map_key_text : std::size_t {
    name = 0,  // the map's name
    tag = 1,   // "当前位置" or the direction ("北")
};

// A bag slot (the first six buttons of image::bag): its images and labels.
enum class slot_image : std::size_t {
    tint = 0,   // the slot itself, in the piece's quality colour
    frame = 1,  // its frame, in the quality's edge colour
};
enum class slot_text : std::size_t {
    name = 0,   // the piece's name
    level = 1,  // "Lv …"
};

// An entry of the item list (copies of but::item_template): its labels.
enum class item_text : std::size_t {
    name = 0,   // the item's name
    count = 1,  // "X…"
};

// A shop offer (copies of but::offer_template): its labels.
enum class offer_text : std::size_t {
    name = 0,   // the piece's name and the level it would have
    attr = 1,   // what it adds
    price = 2,  // "…G"
};

// The three detail panels (but::item_detail, but::offer_detail, but::gear_detail): labels.
enum class detail_text : std::size_t {
    title = 0,       // the thing shown
    body = 1,        // its description
    action = 2,      // the caption of its key: "使用", "购买", "出售"
    close_hint = 3,  // "点击空白处关闭"
};

// The boss panel (but::boss_panel): its labels.
enum class boss_text : std::size_t {
    name = 0,        // the boss's name
    story = 1,       // the map's description
    challenge = 2,   // the caption of the challenge key
    close_hint = 3,  // "点击空白处关闭"
    stats = 4,       // "Lv …   血量:…   攻击:…"
    mark = 5,        // the reckoning's word, on its pill
    mark_line = 6,   // beside it: what the mark means for this boss
};

// A key with a caption of its own (the top bar's switches, the time-away choice).
enum class key_text : std::size_t {
    caption = 0,
};

// A floating message (copies of text::message_template): its labels.
enum class message_text : std::size_t {
    holder = 0,  // the template's own, empty label
    text = 1,    // the message
};

// The k-th node of a kind on and under `n` in hierarchy order, without building the list;
// a node missing a part is a fault of the screen design.
ui::Node* nth_of_kind(ui::Node* n, ui::Kind kind, std::size_t k);

// A panel's label or image by its name in the panel's enum above.
template <class Child>
ui::Node* text_of(ui::Node* panel, Child which) {
    return nth_of_kind(panel, ui::Kind::label, static_cast<std::size_t>(which));
}
template <class Child>
ui::Node* image_of(ui::Node* panel, Child which) {
    return nth_of_kind(panel, ui::Kind::image, static_cast<std::size_t>(which));
}

// The writers of the panels that more than one part of the game fills.
// A line of the character panel.
void show_hero_line(hero_line which, const std::string& text);
// A detail panel (item, offer or gear): its title and description, then the panel shown.
void show_detail(ui::Node* panel, const std::string& title, const std::string& body);

}  // namespace fz
