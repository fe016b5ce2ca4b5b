// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Random sources.
#include "platform/random.h"

#include <algorithm>
#include <cmath>

namespace fz::platform {

// Draws numbers either from a seeded generator or from a scripted queue that hands over to such a
// generator once it is empty.
int SeededRandom::range(int a, int b) {
    if (b <= a) return a;
    std::uniform_int_distribution<int> d(a, b - 1);
    return d(gen_);
}

float SeededRandom::range_f(float a, float b) {
    // Written as a negation so that a NaN bound also returns here.
    if (!(b > a)) return a;
    std::uniform_real_distribution<float> d(a, b);
    float v = d(gen_);
    return v >= b ? a : v;  // keep the upper bound open
}

int ScriptedRandom::range(int a, int b) {
    if (draws_.empty()) return fallback_.range(a, b);
    double v = draws_.front();
    draws_.pop_front();
    // The draw is already spent, even for an empty range.
    if (b <= a) return a;
    // For range(0, 3), a draw of 2.5 rounds to 3 and is clamped to 2.
    return std::clamp(static_cast<int>(std::lround(v)), a, b - 1);
}

float ScriptedRandom::range_f(float a, float b) {
    if (draws_.empty()) return fallback_.range_f(a, b);
    double v = draws_.front();
    draws_.pop_front();
    return std::clamp(static_cast<float>(v), a, b);
}

std::unique_ptr<Random> make_random(std::optional<uint64_t> seed) {
    return std::make_unique<SeededRandom>(seed ? *seed : std::random_device{}());
}

}  // namespace fz::platform
