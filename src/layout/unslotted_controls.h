// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the screen design adds to the main screen beyond the control slots: the lanes the
// floating rewards rise in, the danger shown on the map buttons and the boss panel, the
// defeat mark, the sound and full-screen buttons, and the hints of empty places. None of
// these is a slot: the game logic never reads them.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "layout/number_stacks.h"
#include "layout/reckon_marks.h"
#include "platform/ui.h"
#include "screen/zhuye.h"

namespace fz::layout {

struct SettingsPanel;

// Where the floating texts of a fight go (field coordinates: the battle panel's own frame).
struct FightLanes {
    ui::Node* field = nullptr;  // the battle panel
    ui::Node* drops = nullptr;  // fruit and the full-map notice
    std::array<ui::Node*, 4> weapons{};
};

// The player's switches on the top bar, kept in the choices file: sound, music and full
// screen (the front-end applies them, the window to its mixer, its music and its full-screen
// mode) and how many of a fight's numbers show.
// The window's two paces: a frame every second tick (the default: half the drawing, motion
// still even), or every tick (motion as smooth as the ticks, at about one and a half times
// the processor time).
inline constexpr int kSmoothFrameRate = 50, kRestfulFrameRate = 25;

struct ComfortSwitches {
    bool sound = true;  // off silences everything, the music too
    bool fullscreen = false;
    int volume = 100;         // the effects' loudness, 0 to 100 %
    bool large_text = false;  // every label 1.25 times its design size
    FloatMode floating = FloatMode::all;
    std::function<void(FloatMode)> apply_floating;  // set by the screen design
    bool music = true;
    int music_volume = 40;  // 0 to 100, kept in the choices file
    int frame_rate = kRestfulFrameRate;
    std::function<void(int)> apply_frame_rate;
    // Set by the front-end: called with the new state after a press or a key.
    std::function<void(bool)> apply_sound;
    std::function<void(bool)> apply_fullscreen;
    std::function<void(int)> apply_volume;
    std::function<void(bool)> apply_music;
    // The screen whose labels the text size scales.
    ui::Node* root = nullptr;
    float text_scale = 1;  // what the labels carry now
    // Changes go to the game's choices file (off: a test's screen, or while start-up gives
    // the switches the kept choices).
    bool kept = false;

    ui::Node* sound_button = nullptr;
    ui::Node* fullscreen_button = nullptr;
    ui::Node* floating_button = nullptr;
    ui::Node* music_button = nullptr;

    void toggle_sound();
    void toggle_fullscreen();
    void set_volume(int percent);
    void set_large_text(bool on);
    void toggle_music();
    // 25 -> 50 -> 25 frames a second.
    void toggle_frame_rate();
    // 全部 -> 精简 -> 关 -> 全部.
    void cycle_floating();
    // Writes the captions from the state.
    void show() const;
};

struct ScreenExtras {
    FightLanes lanes;
    NumberStacks* stacks = nullptr;  // places the fight's numbers
    // The second label of each neighbour button: the level of that map's monsters.
    std::array<ui::Node*, 4> neighbour_levels{};
    // On the boss panel, under the description: the boss's level, hit points and attack
    // (built with the panel, written by screen/boss_panel.cpp).
    ui::Node* boss_stats = nullptr;
    // The reckoning's marks on the neighbour buttons and the boss panel.
    ReckonMarks reckon;
    // Over the character's card after a lost fight.
    ui::Node* defeat_mark = nullptr;
    // "空" on each empty bag slot, "暂无物品" over an empty item list.
    std::array<ui::Node*, 6> empty_slots{};
    ui::Node* empty_items = nullptr;
    std::shared_ptr<ComfortSwitches> comforts = std::make_shared<ComfortSwitches>();
    std::shared_ptr<SettingsPanel> settings;
};

// Builds the additions into a screen just built by build_screen.
std::shared_ptr<ScreenExtras> build_extras();

// Attaches the additions' handlers after start-up has wired the game's buttons, and shows
// the danger of the maps around the start.
void wire_extras(const ScreenLayout& s);

// Writes the danger texts of the maps around the current one now.
void show_danger(const ScreenLayout& s);

// The text size 大: every label this much larger.
inline constexpr float kLargeText = 1.25f;

// Ticks of the "战败" mark after a lost fight.
inline constexpr int kDefeatTicks = 90;

// The text shown for a map's danger: "Lv 15.0" under a neighbour's name (in a warning colour
// where the character would likely lose).
std::string monster_level_text(int map);

// The drawn colour of a floating text of colour `c`: lightened, hue kept, until it stands
// out from the battle panel's backgrounds at a contrast ratio of at least 4.5.
ui::Color readable_on_field(ui::Color c);
// The WCAG contrast ratio of two opaque colours.
float contrast_ratio(ui::Color a, ui::Color b);
// The colours the battle panel shows behind floating texts: its sky, ground and hill.
std::array<ui::Color, 3> field_backgrounds();

}  // namespace fz::layout
