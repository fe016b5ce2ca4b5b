// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window's own thread spends its processor time, part by part (events, ticks,
// the look, layout, damage, paint, present), for the window-load script. Off unless
// FZ_FRAME_TIMES names a file: about once a second the running totals replace its one
// line, "wall_ns frames_presented" then each part's nanoseconds in the order below, so a
// reader takes two lines and subtracts.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace fz::front {

class FrameTimes {
  public:
    enum Part { events, ticks, look, layout, damage, paint, present, other, kParts };
    FrameTimes();
    FrameTimes(const FrameTimes&) = delete;
    FrameTimes& operator=(const FrameTimes&) = delete;

    // Charges the thread's processor time since the last lap to `part`.
    void lap(Part part) {
        if (!on_) return;
        const int64_t now = thread_ns();
        spent_[part] += now - last_;
        last_ = now;
        if (part == other) write_if_due();
    }
    void frame_presented() { frames_ += on_ ? 1 : 0; }

  private:
    static int64_t thread_ns();
    void write_if_due();
    bool on_ = false;
    std::string path_;
    int64_t last_ = 0, written_ = 0;
    int64_t frames_ = 0;
    std::array<int64_t, kParts> spent_{};
};

}  // namespace fz::front
