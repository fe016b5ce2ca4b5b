// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The host: owns the scene and the platform services, runs the fixed tick in its fixed
// order of work, tweens, waiting routines and the delivery of outside results.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/http.h"
#include "platform/random.h"
#include "platform/storage.h"
#include "platform/ui.h"

namespace fz::platform {

inline constexpr float kFixedStep = 0.02f;  // seconds of game time per fixed tick

// Device settings the game may ask for.
struct Device {
    bool keep_awake = false;
    bool run_in_background = false;
    bool quit_requested = false;
};

class Host {
  public:
    Host();
    ~Host();

    ui::Node& root() { return *root_; }
    Random& random() { return *random_; }
    void set_random(std::unique_ptr<Random> r) { random_ = std::move(r); }
    Audio& audio() { return hushed_ ? hush_ : *audio_; }
    void set_audio(std::unique_ptr<Audio> a) { audio_ = std::move(a); }
    // While hushed nothing is heard (time away is played without a sound).
    void set_hushed(bool on) { hushed_ = on; }
    // While unwatched (time away is played) the behaviours that only keep the screen
    // current are not ticked.
    void set_unwatched(bool on) {
        unwatched_ = on;
        ticking_.refilter();
    }
    DataFolder& data() { return data_; }
    void set_data_folder(std::string path) { data_ = DataFolder(std::move(path)); }
    Device& device() { return device_; }
    // The HTTP client outside pages are fetched with; offline until one is set.
    HttpClient& http() { return *http_; }
    void set_http(std::unique_ptr<HttpClient> c) { http_ = std::move(c); }

    // The main screen's own tick, run first in every fixed tick.
    void set_main_tick(std::function<void()> fn) { main_tick_ = std::move(fn); }

    // The screen's look at the ticks before it is seen, once everything in them has moved
    // (the screen design places its floating texts where the cards now stand). Changes
    // nothing of the game, so it is no part of the tick: whoever shows or reads the screen
    // asks for it, the window before each frame, the console after each tick; time away,
    // which nobody watches, never does.
    void set_look(std::function<void()> fn) { look_ = std::move(fn); }
    // Runs the look when a tick came since the last one, or when anything in the scene
    // changed since (a press opens a panel between two ticks, and its frame must show the
    // panel laid out as the next tick would).
    void look();

    // One fixed tick: main tick, behaviours in hierarchy order, tweens, routines, outside
    // results; the look is due after it. Every entry runs inside the error boundary.
    void tick();
    uint64_t ticks() const { return ticks_; }
    // The behaviours the next tick walks, in their order.
    const std::vector<ui::Behaviour*>& ticked() {
        return unwatched_ ? ticking_.unwatched() : ticking_.all();
    }
    double game_time() const { return ticks_ * static_cast<double>(kFixedStep); }

    // Move a node's local x to `to` over `seconds`, then call `done`.
    void move_x(ui::Node* node, float to, float seconds, std::function<void()> done = {});
    size_t active_tweens() const { return tweens_.size(); }

    // Run `fn` once `seconds` of game time have passed. The handle cancels it.
    using RoutineId = uint64_t;
    RoutineId after(float seconds, std::function<void()> fn);
    void cancel(RoutineId id);

    // Outside work: begin_request() when it leaves, deliver() from any thread with the
    // continuation; continuations run on the game thread at the end of the next tick.
    void begin_request();
    void deliver(std::function<void()> fn);
    int pending_requests() const;
    // Run continuations already delivered, without a tick (used while waiting).
    void drain_delivered();

    // Runs fn; a thrown failure becomes one [error] log line and the game goes on.
    // Returns false when fn threw.
    static bool guard(const char* where, const std::function<void()>& fn);

    // Press a button as a pointer would: false when it cannot take a press.
    bool press(ui::Node* button);

  private:
    struct Tween {
        ui::Node* node;
        float from, to, duration, elapsed;
        std::function<void()> done;
    };
    struct Routine {
        RoutineId id;
        double due;
        std::function<void()> fn;
    };
    // A tick's steps, in their order: the behaviours, the tweens, the routines that are due.
    void tick_behaviours();
    void advance_tweens();
    void run_due_routines();

    std::unique_ptr<ui::Node> root_;
    ui::TickList ticking_;  // kept by the tree as it changes
    std::unique_ptr<Random> random_;
    std::unique_ptr<Audio> audio_;
    SilentAudio hush_;
    bool hushed_ = false;
    bool unwatched_ = false;
    DataFolder data_;
    Device device_;
    std::function<void()> main_tick_;
    std::function<void()> look_;
    bool look_due_ = false;
    uint64_t looked_at_ = 0;  // the change clock sealed after the last look
    uint64_t ticks_ = 0;
    std::vector<Tween> tweens_;
    std::vector<Routine> routines_;
    RoutineId next_routine_ = 1;

    mutable std::mutex inbox_mutex_;
    std::vector<std::function<void()>> inbox_;
    std::atomic<bool> mail_{false};  // the inbox holds something
    int pending_ = 0;

    std::vector<ui::Behaviour*> walk_;
    int walking_ = 0;

    // Its worker delivers into the inbox above, so the destructor releases it first.
    std::unique_ptr<HttpClient> http_;
};

// The host the game runs on; set by the front-end (or a test) before start-up.
Host& host();
void set_host(Host* h);

}  // namespace fz::platform
