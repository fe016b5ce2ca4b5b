// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Names of the main screen's control slots, one enum per control array; a slot's number is
// fixed by the layout and the logic alike, so the values never change. Index an array with
// the unary plus: `globe::g_arry_but.at(+but::forge)`.
#pragma once

#include <cstddef>

namespace fz {

// arry_but
enum class but : std::size_t {
    hero = 0,  // the character's fighter card
    unused_1 = 1,
    unused_2 = 2,
    unused_3 = 3,
    item_template = 4,  // copied under box::item_list
    map_north = 5,      // the neighbour buttons, directions 0 to 3 in this order
    map_south = 6,
    map_west = 7,
    map_east = 8,
    map_here = 9,
    item_detail = 10,
    use_item = 11,  // inside item_detail
    shop = 12,
    offer_template = 13,  // copied under box::shop_list
    open_shop = 14,
    offer_detail = 15,
    buy = 16,  // inside offer_detail
    gear_detail = 17,
    sell = 18,  // inside gear_detail
    boss_panel = 19,
    challenge = 20,  // inside boss_panel
    boss = 21,       // the boss's fighter card
    forge = 22,      // its buttons after its own are the recipes
    open_forge = 23,
    start = 24,  // on the opening panel
    opening = 25,
    unused_26 = 26,
    open_help = 27,
    close_help = 28,
    help = 29,
    age_cover = 30,
    resume = 31,
    count = 32
};

// arry_image
enum class image : std::size_t {
    hero_panel = 0,
    monster_row = 1,  // its first six buttons are the monster cards
    reward_anchor = 2,
    bag = 3,            // its first six buttons are the bag slots
    monster_group = 4,  // shown for an ordinary fight only
    stage_message = 5,
    count = 6
};

// arry_text
enum class text : std::size_t {
    combat_number = 0,  // template
    map_label = 1,
    drop_progress = 2,
    message_template = 3,
    clock = 4,
    hint = 5,
    gold = 6,
    stage_text = 7,
    age_result = 8,
    count = 9
};

// funqin_sz
enum class box : std::size_t {
    unused_0 = 0,
    item_list = 1,
    messages = 2,
    shop_list = 3,
    count = 4
};

constexpr std::size_t operator+(but s) {
    return static_cast<std::size_t>(s);
}
constexpr std::size_t operator+(image s) {
    return static_cast<std::size_t>(s);
}
constexpr std::size_t operator+(text s) {
    return static_cast<std::size_t>(s);
}
constexpr std::size_t operator+(box s) {
    return static_cast<std::size_t>(s);
}

}  // namespace fz
