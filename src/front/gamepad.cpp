// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Game controllers as the keyboard's keys: plugging, the buttons, the stick, the repeat.
#include "front/gamepad.h"

#include <algorithm>
#include <cstdlib>

#include "platform/log.h"

namespace fz::front {

using layout::Key;

// `press` must hold a callable: the methods call it without checking, and an empty std::function
// throws.
Gamepad::Gamepad(Press press) : press_(std::move(press)) {}

// Must run while SDL's controller subsystem is still up, since it hands back each controller that
// add() opened.
Gamepad::~Gamepad() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
}

// True means the event was of a controller kind, even when the pad is unknown or the button stands
// for no key.
bool Gamepad::handle(const SDL_Event& e, double now) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index, good only for opening; in the other controller
            // events it is the instance id that keys pads_.
            add(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            remove(e.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            button(e.cbutton.which, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN, now);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            stick(e.caxis.which, e.caxis.axis, e.caxis.value, now);
            return true;
        default:
            return false;
    }
}

void Gamepad::add(int device_index) {
    SDL_GameController* c = SDL_GameControllerOpen(device_index);
    if (!c) {
        platform::log_warning("a gamepad cannot be opened: {}", SDL_GetError());
        return;
    }
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    // SDL announces the pads already plugged in when it starts; one may come twice.
    if (pads_.count(id)) {
        // SDL counts opens of the same controller, so this gives back only the extra one and the
        // stored pointer stays valid.
        SDL_GameControllerClose(c);
        return;
    }
    pads_[id].controller = c;
    const char* name = SDL_GameControllerName(c);
    platform::log_info("gamepad connected: {}", name ? name : "(no name)");
}

void Gamepad::remove(SDL_JoystickID id) {
    auto it = pads_.find(id);
    if (it == pads_.end()) return;
    SDL_GameControllerClose(it->second.controller);
    pads_.erase(it);
    // No release will follow from a pad that is gone, so without this its direction would repeat
    // forever.
    if (held_.pad == id) held_ = {};
    platform::log_info("gamepad disconnected");
}

void Gamepad::button(SDL_JoystickID id, int b, bool down, double now) {
    auto it = pads_.find(id);
    if (it == pads_.end()) return;
    Dir d = Dir::none;
    // Directions are sorted out first because they need both the press and the release; the other
    // buttons act on the press alone.
    switch (b) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            d = Dir::up;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            d = Dir::down;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            d = Dir::left;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            d = Dir::right;
            break;
        default:
            break;
    }
    if (d != Dir::none) {
        if (down) {
            it->second.dpad = d;
            // The newest direction wins: with up held, pressing right makes right the one kept,
            // and letting up go then changes nothing.
            push(id, d, now);
        } else if (it->second.dpad == d) {
            it->second.dpad = Dir::none;
            let_go(id, d);
        }
        return;
    }
    if (!down) return;
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            press_(Key::enter, 0);
            break;
        case SDL_CONTROLLER_BUTTON_B:
            press_(Key::escape, 0);
            break;
        case SDL_CONTROLLER_BUTTON_X:
            press_(Key::back_tab, 0);
            break;
        case SDL_CONTROLLER_BUTTON_Y:
            press_(Key::tab, 0);
            break;
        case SDL_CONTROLLER_BUTTON_START:
            press_(Key::letter, 'o');
            break;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            press_(Key::previous_panel, 0);
            break;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            press_(Key::next_panel, 0);
            break;
        default:
            break;
    }
}

// Turns axis positions into pushes and releases. From the middle, y = -20000 with x = 5000 pushes
// up; easing to y = -12000 keeps up, and y = -8000 lets it go.
void Gamepad::stick(SDL_JoystickID id, int axis, int value, double now) {
    auto it = pads_.find(id);
    if (it == pads_.end()) return;
    Pad& p = it->second;
    if (axis == SDL_CONTROLLER_AXIS_LEFTX)
        p.x = value;
    else if (axis == SDL_CONTROLLER_AXIS_LEFTY)
        p.y = value;
    else
        return;
    const int ax = std::abs(p.x), ay = std::abs(p.y);
    const int most = std::max(ax, ay);
    // SDL's y grows downwards.
    const Dir leaning =
        ay >= ax ? (p.y < 0 ? Dir::up : Dir::down) : (p.x < 0 ? Dir::left : Dir::right);
    Dir now_at = p.stick;
    if (p.stick == Dir::none) {
        if (most >= kPushed) now_at = leaning;
    } else if (most < kReleased) {
        now_at = Dir::none;
    } else if (most >= kPushed && leaning != p.stick) {
        now_at = leaning;  // swung round to another side without passing the middle
    }
    // Motion events keep coming while the stick moves; only a change of direction may press a key.
    if (now_at == p.stick) return;
    if (p.stick != Dir::none) let_go(id, p.stick);
    p.stick = now_at;
    if (now_at != Dir::none) push(id, now_at, now);
}

// Presses at once, then takes over the single repeat from whichever direction or pad had it.
void Gamepad::push(SDL_JoystickID id, Dir d, double now) {
    send(d);
    held_ = {id, d, now + kRepeatDelay};
}

// Ends the repeat only if this direction on this pad owns it, so releasing an older one leaves the
// newer repeating.
void Gamepad::let_go(SDL_JoystickID id, Dir d) {
    if (held_.pad == id && held_.dir == d) held_ = {};
}

// `now` must come from the same clock as the one given to handle().
bool Gamepad::repeat(double now) {
    if (held_.dir == Dir::none || now < held_.due) return false;
    // One step a call: after a stall the ring moves on, it does not jump the missed steps.
    held_.due += kRepeatEvery;
    // Due at 10.0 and called at 10.05, the next is 10.12; called at 11.0, 10.12 has passed too, so
    // it becomes 11.12.
    if (held_.due <= now) held_.due = now + kRepeatEvery;
    send(held_.dir);
    return true;
}

double Gamepad::next_repeat(double now) const {
    if (held_.dir == Dir::none) return -1;
    // An overdue repeat gives 0, keeping negative values for nothing held.
    return std::max(0.0, held_.due - now);
}

void Gamepad::send(Dir d) {
    switch (d) {
        case Dir::up:
            press_(Key::up, 0);
            break;
        case Dir::down:
            press_(Key::down, 0);
            break;
        case Dir::left:
            press_(Key::left, 0);
            break;
        case Dir::right:
            press_(Key::right, 0);
            break;
        case Dir::none:
            break;
    }
}

}  // namespace fz::front
