// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Fixed tick, tweens, routines and the error boundary.
#include "platform/host.h"

#include <algorithm>
#include <exception>

#include "platform/log.h"

namespace fz::platform {

namespace {
Host* g_host = nullptr;

// Tweens ease out (quadratic): quick to leave, soft to land.
float ease_out(float t) {
    return 1 - (1 - t) * (1 - t);
}
}  // namespace

Host& host() {
    if (!g_host) throw std::logic_error("no host");
    return *g_host;
}
void set_host(Host* h) {
    g_host = h;
}

Host::Host()
    : root_(std::make_unique<ui::Node>("root")),
      ticking_(*root_),
      random_(make_random(std::nullopt)),
      audio_(std::make_unique<SilentAudio>()),
      data_("."),
      http_(std::make_unique<OfflineHttp>(*this)) {}

Host::~Host() {
    http_.reset();
    if (g_host == this) g_host = nullptr;
}

namespace {
// The failure being handled, as one [error] line.
void report_failure(const char* where) {
    try {
        throw;
    } catch (const std::exception& e) {
        log_error("{}: {}", where, e.what());
    } catch (...) {
        log_error("{}: unknown failure", where);
    }
}
}  // namespace

bool Host::guard(const char* where, const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (...) {
        report_failure(where);
    }
    return false;
}

void Host::tick() {
    ++ticks_;
    if (main_tick_) guard("main tick", main_tick_);
    tick_behaviours();
    advance_tweens();
    run_due_routines();
    drain_delivered();
    look_due_ = true;
}

void Host::tick_behaviours() {
    // A behaviour may change the tree while we walk; walk a stable copy of the list (kept
    // between ticks, so the copy costs no allocation; a tick inside a tick takes its own).
    // Each behaviour's failure is its own.
    const std::vector<ui::Behaviour*>& now = ticked();
    std::vector<ui::Behaviour*> nested;
    std::vector<ui::Behaviour*>& list = walking_ ? nested : walk_;
    list.assign(now.begin(), now.end());
    bool purge = false;
    ++walking_;
    for (auto* b : list) {
        if (b->removed) {
            purge = true;
            continue;
        }
        if (!b->enabled) continue;
        try {
            // Only the host starts a behaviour, and only once it has woken: a started one is
            // awake.
            if (!b->started) [[unlikely]] {
                if (!b->awoken) {
                    b->awoken = true;
                    b->awake();
                }
                b->started = true;
                // Started, one without a tick of its own leaves the list.
                ticking_.started(*b);
                b->start();
            }
            b->fixed_tick();
        } catch (...) {
            report_failure("behaviour");
        }
        if (b->removed) purge = true;
    }
    --walking_;
    if (purge)
        root_->for_each([](ui::Node& n) {
            for (auto& b : n.behaviours())
                if (b->removed) {
                    n.purge_removed_behaviours();
                    break;
                }
        });
}

void Host::advance_tweens() {
    if (tweens_.empty()) return;
    // Advance, then call back the finished ones in start order.
    std::vector<std::function<void()>> finished;
    for (auto& t : tweens_) {
        t.elapsed += kFixedStep;
        float k = t.duration <= 0 ? 1 : std::min(1.0f, t.elapsed / t.duration);
        if (t.elapsed + 1e-5f >= t.duration) k = 1;
        t.node->edit_pos().x = t.from + (t.to - t.from) * ease_out(k);
        if (k >= 1) {
            finished.push_back(std::move(t.done));
            t.node = nullptr;
        }
    }
    std::erase_if(tweens_, [](const Tween& t) { return t.node == nullptr; });
    for (auto& f : finished)
        if (f) guard("tween completion", f);
}

void Host::run_due_routines() {
    // Those whose time has come, in the order they were started.
    // The tolerance absorbs the float rounding of tick sums against a wait's length, so a
    // wait of 0.1 s ends on the fifth tick, not the sixth.
    if (routines_.empty()) return;
    double now = game_time() + 1e-6;
    std::vector<Routine> due;
    for (auto it = routines_.begin(); it != routines_.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = routines_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& r : due) guard("routine", r.fn);
}

void Host::look() {
    if (!look_due_ && root_->change_stamp() <= looked_at_) return;
    look_due_ = false;
    if (look_) guard("look", look_);
    looked_at_ = ui::seal_changes();
}

void Host::move_x(ui::Node* node, float to, float seconds, std::function<void()> done) {
    tweens_.push_back(Tween{node, node->pos().x, to, seconds, 0, std::move(done)});
}

Host::RoutineId Host::after(float seconds, std::function<void()> fn) {
    RoutineId id = next_routine_++;
    routines_.push_back(Routine{id, game_time() + seconds, std::move(fn)});
    return id;
}

void Host::cancel(RoutineId id) {
    std::erase_if(routines_, [id](const Routine& r) { return r.id == id; });
}

void Host::begin_request() {
    std::lock_guard lock(inbox_mutex_);
    ++pending_;
}

void Host::deliver(std::function<void()> fn) {
    std::lock_guard lock(inbox_mutex_);
    inbox_.push_back(std::move(fn));
    mail_.store(true, std::memory_order_release);
}

int Host::pending_requests() const {
    std::lock_guard lock(inbox_mutex_);
    return pending_;
}

void Host::drain_delivered() {
    // Most ticks nothing came: no lock taken then. A result delivered after the flag is read
    // sets it again, and waits for the next tick.
    if (!mail_.load(std::memory_order_acquire)) return;
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(inbox_mutex_);
        batch.swap(inbox_);
        mail_.store(false, std::memory_order_relaxed);
    }
    for (auto& f : batch) {
        guard("outside result", f);
        std::lock_guard lock(inbox_mutex_);
        if (pending_ > 0) --pending_;
    }
}

bool Host::press(ui::Node* b) {
    if (!b || !b->can_press()) return false;
    // Copy: a handler may add handlers to the same button.
    auto handlers = b->button->on_click;
    for (auto& h : handlers) guard("click", h);
    return true;
}

}  // namespace fz::platform
