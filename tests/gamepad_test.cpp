// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game by gamepad, on SDL's virtual joystick without a display: the pad is plugged in
// and out while the game runs, its buttons press the keyboard's keys (and so move the ring
// and the panels as those keys do), the stick has a dead zone, steps once per push and
// repeats while held.
#include "front/gamepad.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "game_fixture.h"
#include "layout/keyboard.h"
#include "layout/settings_panel.h"
#include "layout/unslotted_controls.h"
#include "screen/chengjiu_panel.h"
#include "state/globe.h"
#include "state/slots.h"

namespace fz::test {

namespace {
using layout::Key;

// SDL's joystick and controller layers alone: no display is needed.
struct SdlPads {
    bool ok;
    SdlPads() {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ok = SDL_Init(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) == 0;
    }
    ~SdlPads() { SDL_Quit(); }
};

// A virtual pad with the standard layout, which SDL opens as a game controller.
class VirtualPad {
  public:
    bool attach() {
        SDL_VirtualJoystickDesc d{};
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        d.name = "test pad";
        index_ = SDL_JoystickAttachVirtualEx(&d);
        if (index_ < 0) return false;
        joy_ = SDL_JoystickOpen(index_);
        return joy_ != nullptr;
    }
    void detach() {
        if (joy_) SDL_JoystickClose(joy_);
        joy_ = nullptr;
        // The device index moves when others go: the pad is found by its instance.
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
        index_ = -1;
    }
    ~VirtualPad() {
        if (index_ >= 0) detach();
    }
    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joy_, b, down ? 1 : 0);
    }
    void axis(SDL_GameControllerAxis a, int value) {
        SDL_JoystickSetVirtualAxis(joy_, a, static_cast<Sint16>(value));
    }

  private:
    int index_ = -1;
    SDL_Joystick* joy_ = nullptr;
};

class Pad : public GameTest {
  protected:
    SdlPads sdl;
    VirtualPad virt;
    std::unique_ptr<layout::Keyboard> keys;
    std::unique_ptr<front::Gamepad> pad;
    std::vector<std::pair<Key, char>> sent;  // every key the pad pressed, in order
    double now = 100;                        // the pad's clock, moved by the test alone

    void start() {
        ASSERT_TRUE(sdl.ok) << SDL_GetError();
        boot();
        keys = std::make_unique<layout::Keyboard>(*host, layout);
        pad = std::make_unique<front::Gamepad>([this](Key k, char c) {
            sent.emplace_back(k, c);
            keys->press(k, c);
        });
        // Whatever SDL announced before the pad: none is plugged in yet.
        pump();
        ASSERT_EQ(pad->open(), 0);
    }
    void TearDown() override {
        pad.reset();
        virt.detach();
        keys.reset();
        GameTest::TearDown();
    }
    // Everything SDL has for the pad now, then a tick of the game.
    void pump() {
        SDL_JoystickUpdate();
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) pad->handle(e, now);
        ticks(1);
    }
    void plug() {
        ASSERT_TRUE(virt.attach()) << SDL_GetError();
        pump();
        ASSERT_EQ(pad->open(), 1) << "the pad plugged in is opened";
    }
    // A press and release of one button.
    void tap(SDL_GameControllerButton b) {
        virt.button(b, true);
        pump();
        virt.button(b, false);
        pump();
    }
    // The sent keys since the last look.
    std::vector<std::pair<Key, char>> taken() { return std::exchange(sent, {}); }
    ui::Node* top() const { return keys->top_layer(); }
};
}  // namespace

TEST_F(Pad, EachButtonPressesItsKey) {
    start();
    plug();
    using P = std::pair<Key, char>;
    const struct {
        SDL_GameControllerButton button;
        P key;
    } table[] = {
        {SDL_CONTROLLER_BUTTON_A, {Key::enter, 0}},
        {SDL_CONTROLLER_BUTTON_B, {Key::escape, 0}},
        {SDL_CONTROLLER_BUTTON_X, {Key::back_tab, 0}},
        {SDL_CONTROLLER_BUTTON_Y, {Key::tab, 0}},
        {SDL_CONTROLLER_BUTTON_START, {Key::letter, 'o'}},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {Key::previous_panel, 0}},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {Key::next_panel, 0}},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, {Key::up, 0}},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {Key::down, 0}},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {Key::left, 0}},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {Key::right, 0}},
    };
    for (const auto& row : table) {
        tap(row.button);
        // Once on the way down, nothing on the way up.
        EXPECT_EQ(taken(), std::vector<P>{row.key})
            << SDL_GameControllerGetStringForButton(row.button);
    }
    tap(SDL_CONTROLLER_BUTTON_GUIDE);
    EXPECT_TRUE(taken().empty()) << "a button without a key does nothing";
}

TEST_F(Pad, PluggedInWhileRunningItPlaysAsTheKeysAndLetsGoWhenPulled) {
    start();
    plug();
    const auto& B = zhuye::arry_but;
    // A starts: the opening's one button.
    tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(B[+but::opening]->alpha(), 0);
    ui::Node* screen = top();
    // The d-pad on the main screen travels: up is north, map 1, and back.
    tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(juse().ditu_in, "1");
    tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(juse().ditu_in, "0");

    // The shoulders: RB from the main screen opens the shop, then each panel in turn, only
    // one open at a time, round to the shop again; LB goes back, wrapping the other way.
    ui::Node* shop = B[+but::shop];
    ui::Node* forge = B[+but::forge];
    ui::Node* stats = layout.offline.stats;
    ui::Node* achievements = layout.chengjiu.panel;
    ASSERT_NE(stats, nullptr);
    ASSERT_NE(achievements, nullptr);
    const auto open = [&] {
        std::vector<ui::Node*> out;
        for (ui::Node* p : {shop, forge, stats, achievements})
            if (p->alpha() > 0) out.push_back(p);
        return out;
    };
    using Open = std::vector<ui::Node*>;
    const struct {
        SDL_GameControllerButton button;
        ui::Node* shows;
    } steps[] = {
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, shop},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, forge},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, stats},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, achievements},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, shop},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, achievements},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, stats},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, forge},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        tap(steps[i].button);
        EXPECT_EQ(open(), Open{steps[i].shows}) << "step " << i;
        EXPECT_EQ(top(), steps[i].shows) << "step " << i;
        // The panel that opened has the ring on its first button, as its letter gives it.
        ASSERT_FALSE(keys->order().empty()) << "step " << i;
        EXPECT_EQ(keys->focused(), keys->order().front()) << "step " << i;
    }
    // On a panel the d-pad walks the ring as the arrows (and Tab) do.
    auto order = keys->order();
    ASSERT_GE(order.size(), 2u);
    tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(keys->focused(), order[1]);
    tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(keys->focused(), order[0]);
    // B closes the panel on top; on the bare main screen it closes nothing.
    tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(open().empty());
    EXPECT_EQ(top(), screen);
    // The statistics opened the achievements over themselves: the next step closes both.
    tap(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    EXPECT_EQ(top(), achievements);
    host->press(layout.chengjiu.close);
    ticks(1);
    ASSERT_EQ(top(), screen);
    host->press(layout.offline.stats_open);
    ticks(1);
    ASSERT_EQ(top(), stats);
    host->press(layout.chengjiu.open);
    ticks(1);
    ASSERT_EQ(top(), achievements);
    tap(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    EXPECT_EQ(open(), Open{shop}) << "the achievements and the statistics under them closed";
    tap(SDL_CONTROLLER_BUTTON_B);

    // Start opens the settings, the ring on their first control.
    ui::Node* settings = layout.extras->settings->panel;
    tap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(top(), settings);
    EXPECT_EQ(keys->focused(), keys->order().front());
    // The shoulders leave the settings for the panel ring.
    tap(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    EXPECT_EQ(open(), Open{shop});
    EXPECT_EQ(settings->alpha(), 0);
    tap(SDL_CONTROLLER_BUTTON_B);

    // Pulled out: closed, and nothing it held goes on.
    virt.button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    pump();
    EXPECT_EQ(juse().ditu_in, "1");
    virt.detach();
    pump();
    EXPECT_EQ(pad->open(), 0);
    EXPECT_LT(pad->next_repeat(now), 0) << "a held direction ends with its pad";
    now += 5;
    pad->repeat(now);
    ticks(1);
    EXPECT_EQ(juse().ditu_in, "1");
    // Plugged in again, it plays again.
    plug();
    tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(juse().ditu_in, "0");
}

TEST_F(Pad, TheStickStepsOncePerPushAndRepeatsWhileHeld) {
    start();
    plug();
    tap(SDL_CONTROLLER_BUTTON_A);  // past the opening
    taken();
    using P = std::pair<Key, char>;
    const P down{Key::down, 0}, right{Key::right, 0}, up{Key::up, 0};
    const auto stick = [&](int x, int y) {
        virt.axis(SDL_CONTROLLER_AXIS_LEFTX, x);
        virt.axis(SDL_CONTROLLER_AXIS_LEFTY, y);
        pump();
    };
    // Inside the dead zone: a worn stick resting off centre presses nothing.
    stick(front::Gamepad::kPushed - 2000, 3000);
    EXPECT_TRUE(taken().empty());
    stick(0, 0);
    // Pushed down: one step, however far it goes on.
    stick(0, 20000);
    stick(0, 32767);
    stick(2000, 30000);
    EXPECT_EQ(taken(), std::vector<P>{down});
    // Held: the first repeat after the delay, then at the repeat's pace, one a call.
    now += front::Gamepad::kRepeatDelay - 0.01;
    EXPECT_FALSE(pad->repeat(now));
    EXPECT_TRUE(taken().empty()) << "not before the delay";
    now += 0.02;
    pad->repeat(now);
    pad->repeat(now);
    EXPECT_EQ(taken(), std::vector<P>{down});
    EXPECT_NEAR(pad->next_repeat(now), front::Gamepad::kRepeatEvery - 0.01, 1e-9);
    now += front::Gamepad::kRepeatEvery;
    pad->repeat(now);
    EXPECT_EQ(taken(), std::vector<P>{down});
    // A long stall gives one step, not the missed ones.
    now += 10;
    pad->repeat(now);
    pad->repeat(now);
    EXPECT_EQ(taken(), std::vector<P>{down});
    // Let back only part of the way: still held. Swung round to the right: one step right,
    // and the right is what repeats now.
    stick(0, front::Gamepad::kReleased + 1000);
    EXPECT_TRUE(taken().empty());
    stick(25000, 3000);
    EXPECT_EQ(taken(), std::vector<P>{right});
    now += front::Gamepad::kRepeatDelay;
    pad->repeat(now);
    EXPECT_EQ(taken(), std::vector<P>{right});
    // Back in the middle: no more repeats; pushed again: a new step.
    stick(1000, -1000);
    EXPECT_LT(pad->next_repeat(now), 0);
    now += 5;
    pad->repeat(now);
    EXPECT_TRUE(taken().empty());
    stick(0, -30000);
    EXPECT_EQ(taken(), std::vector<P>{up});
    stick(0, 0);

    // The d-pad held repeats the same way, and a release ends it.
    virt.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    pump();
    now += front::Gamepad::kRepeatDelay;
    pad->repeat(now);
    virt.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    pump();
    now += 5;
    pad->repeat(now);
    EXPECT_EQ(taken(), (std::vector<P>{right, right}));
}

}  // namespace fz::test
