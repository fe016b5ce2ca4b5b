// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The one random source of the game: seedable, and scriptable for tests.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <random>

namespace fz::platform {

class Random {
  public:
    virtual ~Random() = default;
    // An integer from a to b - 1 (a when b <= a).
    virtual int range(int a, int b) = 0;
    // A single-precision float uniform in [a, b).
    virtual float range_f(float a, float b) = 0;
};

class SeededRandom : public Random {
  public:
    explicit SeededRandom(uint64_t seed) : gen_(seed) {}
    int range(int a, int b) override;
    float range_f(float a, float b) override;

  private:
    std::mt19937_64 gen_;
};

// Hands out queued draws in order (each clamped into its range); falls back to a seeded
// source when the queue runs dry.
class ScriptedRandom : public Random {
  public:
    explicit ScriptedRandom(std::deque<double> draws, uint64_t fallback_seed = 1)
        : draws_(std::move(draws)), fallback_(fallback_seed) {}
    void push(double v) { draws_.push_back(v); }
    int range(int a, int b) override;
    float range_f(float a, float b) override;
    size_t left() const { return draws_.size(); }

  private:
    std::deque<double> draws_;
    SeededRandom fallback_;
};

// A seeded source, or one seeded from the system when no seed is given.
std::unique_ptr<Random> make_random(std::optional<uint64_t> seed);

}  // namespace fz::platform
