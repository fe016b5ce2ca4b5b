// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game by gamepad: every SDL game controller plugged in (before the start or while the
// game runs) is opened, and its buttons and left stick become the keyboard's keys, so the
// pad does exactly what those keys do. The d-pad and the stick are the arrows (one step per
// push, repeated while held), A is Enter, B is Esc, Start is O (the settings), X and Y are
// Shift+Tab and Tab (the ring reaches every button of the main screen), the shoulders step
// through the shop, forge, statistics and achievements.
#pragma once

#include <SDL.h>

#include <functional>
#include <map>

#include "layout/keyboard.h"

namespace fz::front {

class Gamepad {
  public:
    // `press` receives the key each action stands for (`letter` for Key::letter).
    using Press = std::function<void(layout::Key, char letter)>;
    explicit Gamepad(Press press);
    ~Gamepad();
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    // Takes a controller event (`now` in seconds, any steady origin); false for any other
    // event.
    bool handle(const SDL_Event& e, double now);
    // Presses again the direction held long enough, as a held key repeats; true when it did.
    bool repeat(double now);
    // Seconds from `now` until a held direction repeats; negative when none is held.
    double next_repeat(double now) const;
    // Controllers open now.
    int open() const { return static_cast<int>(pads_.size()); }

    // A held direction presses again after this, then at this pace.
    static constexpr double kRepeatDelay = 0.4;
    static constexpr double kRepeatEvery = 0.12;
    // The stick counts as pushed past this share of its travel, and as back in the middle
    // below the second (so a stick resting near the edge does not chatter).
    static constexpr int kPushed = 16000;
    static constexpr int kReleased = 9000;

  private:
    enum class Dir { none, up, down, left, right };
    struct Pad {
        SDL_GameController* controller = nullptr;
        Dir dpad = Dir::none;   // the last d-pad direction that went down and is still held
        Dir stick = Dir::none;  // where the left stick points
        int x = 0, y = 0;       // its axes
    };
    // One direction held on one pad: the one that repeats.
    struct Held {
        SDL_JoystickID pad = -1;
        Dir dir = Dir::none;
        double due = 0;
    };

    void add(int device_index);
    void remove(SDL_JoystickID id);
    void button(SDL_JoystickID id, int button, bool down, double now);
    void stick(SDL_JoystickID id, int axis, int value, double now);
    void push(SDL_JoystickID id, Dir d, double now);
    void let_go(SDL_JoystickID id, Dir d);
    void send(Dir d);

    Press press_;
    std::map<SDL_JoystickID, Pad> pads_;
    Held held_;
};

}  // namespace fz::front
