// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The sounds of what happens in the game and the music, synthesised by the game itself:
// plain sines, inharmonic partials for metal, filtered noise, and plucked strings
// (Karplus-Strong) for everything tuned. Nothing here touches SDL: the mixer plays what
// these make, and a tool writes them to files.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/audio.h"

namespace fz::front {

inline constexpr int kSoundRate = 44100;

// 16-bit mono PCM of one of the effects (not the click or the attack), its peak under full
// scale.
std::vector<int16_t> synth_effect(platform::Sound s, int rate);

// How loud the mixer plays each sound, 0 to 128 (SDL_mixer's scale).
int effect_volume(platform::Sound s);

// One plucked string: a delay line a period long, filled with a burst of noise, each pass
// averaged and damped. `bright` (0..1) keeps more of the burst's high partials.
class Pluck {
  public:
    void start(float freq, float gain, float bright, float decay, int rate, uint32_t& seed);
    // Adds its next `count` samples to `to`: the string's delay line averaged and damped as
    // it goes round. A string never plucked adds nothing.
    void add_to(float* to, int count) {
        if (line_.empty()) return;
        const size_t n = line_.size();
        float* const line = line_.data();
        const float keep = decay_ * 0.5f;
        while (count > 0) {
            // Up to the line's last sample each one is averaged with the one after it, which
            // this pass has not reached yet: a stretch without a wrap, made in vectors.
            const size_t plain = std::min<size_t>(n - 1 - at_, static_cast<size_t>(count));
            add_stretch(line + at_, to, plain, keep, gain_);
            at_ += plain;
            to += plain;
            count -= static_cast<int>(plain);
            if (count == 0) break;
            // The last sample is averaged with the first.
            const float out = line[n - 1];
            line[n - 1] = keep * (out + line[0]);
            *to++ += out * gain_;
            --count;
            at_ = 0;
        }
    }

  private:
    static void add_stretch(float* __restrict line, float* __restrict to, size_t count, float keep,
                            float gain) {
        for (size_t i = 0; i < count; ++i) {
            const float out = line[i];
            line[i] = keep * (out + line[i + 1]);
            to[i] += out * gain;
        }
    }
    std::vector<float> line_;
    size_t at_ = 0;
    float decay_ = 0.996f;
    float gain_ = 0;
};

// The endless accompaniment: phrases of a pentatonic mode plucked on a zither-like string
// over a low string's drone, each phrase drawn from a seeded source and never the same as
// the one before. One mood for the ordinary maps (slow, major 宫 mode), one for the bosses
// (quicker, the minor 羽 mode, lower, with a drum pulse).
class MusicBox {
  public:
    explicit MusicBox(uint32_t seed = 0x5EED1234u, int rate = kSoundRate);
    void set_mood(platform::Mood m);
    platform::Mood mood() const { return mood_; }
    // Loudness of the whole, 0..1.
    void set_volume(float v) { volume_ = v; }
    // Adds the next `n` frames, mono, into `out` (n floats, roughly -1..1 at full volume).
    void render(float* out, int n);
    // The phrases begun so far, as their notes (scale steps), newest last; for tests.
    const std::vector<std::vector<int>>& phrases() const { return phrases_; }

  private:
    void next_phrase();
    void next_step();
    uint32_t seed_;
    int rate_;
    platform::Mood mood_ = platform::Mood::none;
    float volume_ = 1;
    std::vector<Pluck> voices_;
    size_t next_voice_ = 0;
    std::vector<int> phrase_;  // scale steps, -1 a rest
    std::vector<std::vector<int>> phrases_;
    size_t step_ = 0;
    int64_t until_step_ = 0;  // frames left to the next step
    int bar_ = 0;
    float drum_phase_ = 0, drum_env_ = 0, drum_freq_ = 0;
};

// A sample of the mix (-1..1, clamped) as 16-bit PCM, rounded half away from zero as
// std::lround does: in double the half is added exactly, so the truncation after it rounds
// right, without a call per sample. Not a number is silence.
inline int16_t pcm16(float v) {
    if (std::isnan(v)) return 0;  // silence, never an undefined conversion
    const double d = static_cast<double>(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
    return static_cast<int16_t>(d < 0 ? d - 0.5 : d + 0.5);
}

// A RIFF WAVE file of 16-bit mono PCM.
std::vector<uint8_t> wav_bytes(const std::vector<int16_t>& pcm, int rate);

// The music's loudness at full volume (the mixer scales the player's 0..100 by it): an
// accompaniment under the game's sounds.
inline constexpr float kMusicScale = 0.8f;

// A soft limiter: unity below the knee, bending towards ±1 above it, never past.
inline float soft_limit(float v) {
    constexpr float knee = 0.6f;
    float a = std::abs(v);
    if (a <= knee) return v;
    float over = (a - knee) / (1 - knee);
    float bent = knee + (1 - knee) * over / (1 + over);
    return v < 0 ? -bent : bent;
}

}  // namespace fz::front
