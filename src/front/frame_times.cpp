// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window thread's time by part: CLOCK_THREAD_CPUTIME_ID at each lap, the running
// totals written over the file's one line about once a second.
#include "front/frame_times.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace fz::front {

namespace {
int64_t clock_ns(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}
}  // namespace

int64_t FrameTimes::thread_ns() {
    return clock_ns(CLOCK_THREAD_CPUTIME_ID);
}

FrameTimes::FrameTimes() {
    const char* path = std::getenv("FZ_FRAME_TIMES");
    if (!path || !*path) return;
    on_ = true;
    path_ = path;
    last_ = thread_ns();
}

void FrameTimes::write_if_due() {
    const int64_t now = clock_ns(CLOCK_MONOTONIC);
    if (now - written_ < 1000000000) return;
    written_ = now;
    // Written beside and renamed over, so a reader never sees half a line.
    const std::string fresh = path_ + ".new";
    FILE* out = std::fopen(fresh.c_str(), "w");
    if (!out) return;
    std::fprintf(out, "%lld %lld", static_cast<long long>(now), static_cast<long long>(frames_));
    for (int64_t ns : spent_) std::fprintf(out, " %lld", static_cast<long long>(ns));
    std::fputc('\n', out);
    if (std::fclose(out) == 0) std::rename(fresh.c_str(), path_.c_str());
}

}  // namespace fz::front
