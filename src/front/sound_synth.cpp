// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Effects and music made from a few oscillators, noise and plucked strings.
#include "front/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <span>

namespace fz::front {

using platform::Mood;
using platform::Sound;

namespace {
constexpr float kTau = 6.28318530718f;

// Noise of its own: the game's random source decides the game, not the sound.
float noise(uint32_t& s) {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / 8388608.0f - 1.0f;
}

float env(float t, float attack, float decay) {
    return std::min(1.0f, t / attack) * std::exp(-t / decay);
}

// A struck metal: partials at inharmonic ratios, the higher ones dying sooner.
float struck_metal(float t, float f, float decay) {
    const float ratio[] = {1.0f, 2.76f, 5.40f, 8.93f};
    const float amp[] = {1.0f, 0.55f, 0.30f, 0.15f};
    float v = 0;
    for (int k = 0; k < 4; ++k)
        v += amp[k] * std::sin(kTau * f * ratio[k] * t) * std::exp(-t * (1 + k) / decay);
    return v * 0.5f;
}

// A falling drum: a sine sliding down in pitch.
float falling_drum(float t, float from, float to, float attack, float decay) {
    // The phase of a sine whose frequency falls exponentially from `from` to `to`.
    float phase = kTau * (to * t + (from - to) * 0.04f * (1 - std::exp(-t / 0.04f)));
    return std::sin(phase) * env(t, attack, decay);
}

struct Buffer {
    std::vector<float> v;
    int rate;
    Buffer(float seconds, int r)
        : v(static_cast<size_t>(seconds * static_cast<float>(r))), rate(r) {}
    float t(size_t i) const { return static_cast<float>(i) / static_cast<float>(rate); }
    // Plucks a string into the buffer from `at` seconds on.
    void pluck(float at, float freq, float gain, float bright, float decay, uint32_t& seed) {
        Pluck p;
        p.start(freq, gain, bright, decay, rate, seed);
        const size_t from = static_cast<size_t>(at * static_cast<float>(rate));
        if (from < v.size()) p.add_to(v.data() + from, static_cast<int>(v.size() - from));
    }
    // Scaled so the loudest sample is `peak` of full scale; the last fifth fades out, so
    // what still rings is gone by the end.
    std::vector<int16_t> pcm(float peak) const {
        float top = 1e-6f;
        for (float x : v) top = std::max(top, std::abs(x));
        std::vector<int16_t> out(v.size());
        size_t fade = std::max<size_t>(1, v.size() / 5);
        for (size_t i = 0; i < v.size(); ++i) {
            float g = peak / top;
            if (i + fade >= v.size()) {
                float left = static_cast<float>(v.size() - i) / static_cast<float>(fade);
                g *= 0.5f - 0.5f * std::cos(3.14159265f * left);
            }
            out[i] =
                static_cast<int16_t>(std::lround(std::clamp(v[i] * g, -1.0f, 1.0f) * 32767.0f));
        }
        return out;
    }
};

// Pentatonic notes above a root, by step: 宫 mode (0 2 4 7 9) and 羽 mode (0 3 5 7 10).
float note(float root, const int (&mode)[5], int step) {
    int octave = step >= 0 ? step / 5 : (step - 4) / 5;
    int degree = step - octave * 5;
    return root * std::pow(2.0f, static_cast<float>(mode[degree] + 12 * octave) / 12.0f);
}
constexpr int kGong[5] = {0, 2, 4, 7, 9};
constexpr int kYu[5] = {0, 3, 5, 7, 10};
}  // namespace

std::vector<uint8_t> wav_bytes(const std::vector<int16_t>& pcm, int rate) {
    const auto data = static_cast<uint32_t>(pcm.size() * 2);
    std::vector<uint8_t> o(44 + data);
    size_t at = 0;
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) o[at++] = static_cast<uint8_t>(t[i]);
    };
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) o[at++] = static_cast<uint8_t>(v >> (8 * i));
    };
    tag("RIFF");
    put(36 + data, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(static_cast<uint32_t>(rate), 4);
    put(static_cast<uint32_t>(rate * 2), 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(data, 4);
    for (int16_t v : pcm) put(static_cast<uint16_t>(v), 2);
    return o;
}

void Pluck::start(float freq, float gain, float bright, float decay, int rate, uint32_t& seed) {
    size_t n = std::max<size_t>(2, static_cast<size_t>(static_cast<float>(rate) / freq));
    line_.assign(n, 0);
    float low = 0;
    for (float& x : line_) {
        low += (0.15f + 0.85f * bright) * (noise(seed) - low);
        x = low;
    }
    // Without its offset the string starts and ends at rest.
    float mean = 0;
    for (float x : line_) mean += x;
    mean /= static_cast<float>(n);
    float top = 1e-6f;
    for (float& x : line_) top = std::max(top, std::abs(x -= mean));
    for (float& x : line_) x /= top;
    at_ = 0;
    decay_ = decay;
    gain_ = gain;
}

namespace {
// What sounds in a part of an effect.
enum class Voice {
    tone,   // a sine (and its odd partials, for a hollow buzz), its pitch gliding or sagging
    drum,   // a sine falling in pitch from `freq` to `to`
    metal,  // a struck metal at `freq`, its partials dying over `ring`
    crack,  // noise smoothed by `bright`
    pluck,  // a string plucked on `step` of `mode` above the root `freq`
};

enum class Mode { gong, yu };

// One voice of an effect, from `at` seconds on. A field a voice does not use stays at its
// default.
struct Part {
    Voice voice;
    float at = 0;
    float gain = 1;
    float freq = 0;   // Hz
    float to = 0;     // Hz: where a tone's glide or a drum's fall ends
    float glide = 0;  // seconds a tone takes from `freq` to `to`
    float halve = 0;  // seconds a sagging tone takes to fall an octave, without end
    int odd = 1;      // a tone's odd partials, each at the inverse of its number
    // The envelope: up in `attack` seconds, then down by e every `decay` seconds. A metal
    // without an attack rings as struck.
    float attack = 0;
    float decay = 0;
    float ring = 0;    // a metal's partials' decay; a string's damping each pass
    float bright = 0;  // a string's burst or a noise: how much of the high partials it keeps
    Mode mode = Mode::gong;
    int step = 0;
};

struct Recipe {
    Sound sound;
    float seconds;
    float peak;  // the loudest sample, of full scale
    std::span<const Part> parts;
};

using enum Voice;
constexpr float kD4 = 293.66f;  // the root of the 宫 mode's effects
constexpr float kA3 = 220.0f;   // and of the 羽 mode's

// The same part moved to `at` seconds and to `step`: the notes of one string.
constexpr Part on_step(Part p, float at, int step) {
    p.at = at;
    p.step = step;
    return p;
}

// clang-format off
// A soft thud and a short falling note: the foe is down.
constexpr Part kKill[] = {
    {.voice = drum, .gain = 0.6f, .freq = 180, .to = 70, .attack = 0.002f, .decay = 0.06f},
    {.voice = tone, .gain = 0.35f, .freq = 520, .to = 300, .glide = 0.2f,
     .attack = 0.004f, .decay = 0.07f},
};
// Blades meeting hard: a bright clang over a crack of noise.
constexpr Part kCritical[] = {
    {.voice = metal, .freq = 1150, .ring = 0.09f},
    {.voice = crack, .gain = 0.7f, .attack = 0.001f, .decay = 0.012f, .bright = 0.6f},
};
// Four plucked notes rising through the 宫 mode, the last held.
constexpr Part kLevelString{.voice = pluck, .gain = 0.8f, .freq = kD4, .ring = 0.997f,
                            .bright = 0.7f};
constexpr Part kLevelHeld{.voice = pluck, .gain = 1.0f, .freq = kD4, .ring = 0.997f,
                          .bright = 0.7f};
constexpr Part kLevelUp[] = {
    on_step(kLevelString, 0.09f * 0, 5), on_step(kLevelString, 0.09f * 1, 7),
    on_step(kLevelString, 0.09f * 2, 8), on_step(kLevelHeld, 0.09f * 3, 10),
};
// A small bright ting, twice.
constexpr Part kDrop[] = {
    {.voice = tone, .freq = 1760, .attack = 0.002f, .decay = 0.08f},
    {.voice = tone, .at = 0.09f, .gain = 0.8f, .freq = 2349, .attack = 0.002f, .decay = 0.12f},
};
// Coins into a purse: three quick clinks.
constexpr Part kPurchase[] = {
    {.voice = metal, .at = 0.075f * 0, .freq = 2400 + 260 * 0, .ring = 0.05f},
    {.voice = metal, .at = 0.075f * 1, .freq = 2400 + 260 * 1, .ring = 0.05f},
    {.voice = metal, .at = 0.075f * 2, .freq = 2400 + 260 * 2, .ring = 0.05f},
};
// The anvil rings, then the new piece shimmers upwards.
constexpr Part kShimmer{.voice = pluck, .gain = 0.5f, .freq = kD4, .ring = 0.996f, .bright = 0.9f};
constexpr Part kForgeDone[] = {
    {.voice = metal, .gain = 0.9f, .freq = 520, .ring = 0.25f},
    on_step(kShimmer, 0.22f + 0.07f * 0, 7), on_step(kShimmer, 0.22f + 0.07f * 1, 9),
    on_step(kShimmer, 0.22f + 0.07f * 2, 10), on_step(kShimmer, 0.22f + 0.07f * 3, 12),
};
// A dull knock and a hollow buzz sagging down.
constexpr Part kForgeFail[] = {
    {.voice = drum, .gain = 0.8f, .freq = 140, .to = 60, .attack = 0.002f, .decay = 0.08f},
    {.voice = tone, .gain = 0.3f, .freq = 330, .halve = 0.6f, .odd = 2,
     .attack = 0.01f, .decay = 0.25f},
};
// Three low plucks falling through the 羽 mode.
constexpr Part kLowString{.voice = pluck, .freq = kA3, .ring = 0.998f, .bright = 0.4f,
                          .mode = Mode::yu};
constexpr Part kDefeat[] = {
    on_step(kLowString, 0.28f * 0, 2), on_step(kLowString, 0.28f * 1, 1),
    on_step(kLowString, 0.28f * 2, -1),
};
// Two war-drum beats and a gong.
constexpr Part kBossEntry[] = {
    {.voice = drum, .at = 0.00f, .freq = 120, .to = 48, .attack = 0.002f, .decay = 0.18f},
    {.voice = drum, .at = 0.32f, .freq = 120, .to = 48, .attack = 0.002f, .decay = 0.18f},
    {.voice = metal, .at = 0.62f, .gain = 0.8f, .freq = 150, .attack = 0.02f, .decay = 0.45f,
     .ring = 0.40f},
};
// A flourish up the 宫 mode, rung out by a high bell.
constexpr Part kFlourish{.voice = pluck, .gain = 0.7f, .freq = kD4, .ring = 0.997f, .bright = 0.8f};
constexpr Part kAchievement[] = {
    on_step(kFlourish, 0.07f * 0, 5), on_step(kFlourish, 0.07f * 1, 6),
    on_step(kFlourish, 0.07f * 2, 7), on_step(kFlourish, 0.07f * 3, 8),
    on_step(kFlourish, 0.07f * 4, 9), on_step(kFlourish, 0.07f * 5, 10),
    {.voice = metal, .at = 0.45f, .gain = 0.8f, .freq = 1175, .ring = 0.35f},
};
// clang-format on

// The parts sound in their order, each added to what the ones before made; the plucks and
// the noise draw on one seed in that order.
constexpr Recipe kRecipes[] = {
    {Sound::kill, 0.30f, 0.80f, kKill},           {Sound::critical, 0.40f, 0.80f, kCritical},
    {Sound::level_up, 1.0f, 0.85f, kLevelUp},     {Sound::drop, 0.45f, 0.80f, kDrop},
    {Sound::purchase, 0.42f, 0.75f, kPurchase},   {Sound::forge_done, 1.1f, 0.85f, kForgeDone},
    {Sound::forge_fail, 0.7f, 0.80f, kForgeFail}, {Sound::defeat, 1.4f, 0.85f, kDefeat},
    {Sound::boss_entry, 1.8f, 0.85f, kBossEntry}, {Sound::achievement, 1.5f, 0.85f, kAchievement},
};

// How loud the mixer plays each sound, in the order of the sounds. The attacks come
// several a second and the kills six a fight: they sit lowest, so the music is heard under
// a fight. A critical hit sounds over its attack and is heard above it; what happens
// rarely is louder still.
constexpr int kVolumes[] = {
    96,  // click
    36,  // attack
    30,  // kill
    66,  // critical
    64,  // level_up
    44,  // drop
    56,  // purchase
    64,  // forge_done
    56,  // forge_fail
    56,  // defeat
    64,  // boss_entry
    64,  // achievement
};
static_assert(std::size(kVolumes) == platform::kSoundCount, "one volume a sound");

// The strings' sum into the limiter. The maps' music is heard under the attacks of a
// fight, its loudest notes just reaching the limiter's knee; the bosses' runs denser and
// has a drum of its own, so less lifts it as far.
constexpr float kFieldLevel = 0.89f;
constexpr float kBossLevel = 0.71f;

// A tone's sample `u` seconds after it starts.
float tone_at(const Part& p, float u) {
    float f = p.freq;
    if (p.halve > 0)
        f = p.freq * std::pow(0.5f, u / p.halve);
    else if (p.glide > 0)
        f = p.freq + (p.to - p.freq) * std::min(1.0f, u / p.glide);
    float wave = 0;
    for (int k = 0; k < p.odd; ++k) {
        const float n = static_cast<float>(2 * k + 1);
        wave += std::sin(n * kTau * f * u) / n;
    }
    return p.gain * wave * env(u, p.attack, p.decay);
}

// Adds one part to the buffer.
void add_part(const Part& p, Buffer& b, uint32_t& seed) {
    if (p.voice == Voice::pluck) {
        const float f = note(p.freq, p.mode == Mode::yu ? kYu : kGong, p.step);
        b.pluck(p.at, f, p.gain, p.bright, p.ring, seed);
        return;
    }
    float low = 0;  // the smoothed noise
    for (size_t i = 0; i < b.v.size(); ++i) {
        const float u = b.t(i) - p.at;
        if (u < 0) continue;
        float v = 0;
        switch (p.voice) {
            case Voice::tone:
                v = tone_at(p, u);
                break;
            case Voice::drum:
                v = p.gain * falling_drum(u, p.freq, p.to, p.attack, p.decay);
                break;
            case Voice::metal:
                v = p.gain * struck_metal(u, p.freq, p.ring);
                if (p.attack > 0) v *= env(u, p.attack, p.decay);
                break;
            case Voice::crack:
                low += p.bright * (noise(seed) - low);
                v = p.gain * low * env(u, p.attack, p.decay);
                break;
            case Voice::pluck:
                break;
        }
        b.v[i] += v;
    }
}
}  // namespace

std::vector<int16_t> synth_effect(Sound s, int rate) {
    for (const Recipe& r : kRecipes) {
        if (r.sound != s) continue;
        uint32_t seed = 0x2468ACEu + static_cast<uint32_t>(s) * 7919u;
        Buffer b(r.seconds, rate);
        for (const Part& p : r.parts) add_part(p, b, seed);
        return b.pcm(r.peak);
    }
    return {};  // the click and the attack are made on their own
}

int effect_volume(Sound s) {
    return kVolumes[static_cast<size_t>(s)];
}

MusicBox::MusicBox(uint32_t seed, int rate) : seed_(seed), rate_(rate), voices_(8) {}

void MusicBox::set_mood(Mood m) {
    if (m == mood_) return;
    mood_ = m;
    // A new mood starts on a phrase of its own at once.
    phrase_.clear();
    step_ = 0;
    until_step_ = 0;
    bar_ = 0;
}

void MusicBox::next_phrase() {
    const bool boss = mood_ == Mood::boss;
    const int length = boss ? 16 : 12;
    std::vector<int> p;
    for (int tries = 0; tries < 16; ++tries) {
        p.clear();
        int at = boss ? 5 : 5 + static_cast<int>((noise(seed_) + 1) * 1.5f);
        for (int k = 0; k < length; ++k) {
            float r = (noise(seed_) + 1) / 2;
            // Rests breathe more in the quiet mood; the boss mood runs on.
            if (k > 0 && r < (boss ? 0.18f : 0.38f)) {
                p.push_back(-1);
                continue;
            }
            int move = static_cast<int>(std::lround(noise(seed_) * 2.2f));
            at = std::clamp(at + move, boss ? 0 : 3, boss ? 9 : 12);
            p.push_back(at);
        }
        // It comes to rest on the mode's root, or its fifth.
        p.back() = boss ? 5 : (noise(seed_) > 0 ? 5 : 8);
        if (phrases_.empty() || p != phrases_.back()) break;
    }
    phrase_ = p;
    phrases_.push_back(p);
    if (phrases_.size() > 8) phrases_.erase(phrases_.begin());
}

void MusicBox::next_step() {
    const bool boss = mood_ == Mood::boss;
    if (phrase_.empty() || step_ >= phrase_.size()) {
        next_phrase();
        step_ = 0;
    }
    const float root = boss ? 220.0f : 293.66f;
    const int(&mode)[5] = boss ? kYu : kGong;
    const size_t per_bar = boss ? 8 : 6;
    auto pluck = [&](float f, float gain, float bright, float decay) {
        voices_[next_voice_].start(f, gain, bright, decay, rate_, seed_);
        next_voice_ = (next_voice_ + 1) % voices_.size();
    };
    if (step_ % per_bar == 0) {
        // The drone: the low root, the fifth on every other bar.
        int low = (bar_ % 2 == 0) ? -5 : -2;
        pluck(note(root, mode, low) / (boss ? 2.0f : 1.0f), boss ? 0.55f : 0.45f, 0.3f, 0.998f);
        ++bar_;
    }
    if (boss && step_ % 2 == 0) {
        drum_env_ = step_ % per_bar == 0 ? 1.0f : 0.55f;
        drum_phase_ = 0;
        drum_freq_ = 95;
    }
    int n = phrase_[step_];
    if (n >= 0) pluck(note(root, mode, n), 0.38f, boss ? 0.75f : 0.55f, boss ? 0.994f : 0.996f);
    ++step_;
    // Eighth notes: 72 beats a minute for the maps, 100 for the bosses.
    float seconds = 60.0f / (boss ? 100.0f : 72.0f) / 2;
    until_step_ = static_cast<int64_t>(seconds * static_cast<float>(rate_));
}

void MusicBox::render(float* out, int n) {
    if (mood_ == Mood::none) return;
    const float level = mood_ == Mood::boss ? kBossLevel : kFieldLevel;
    const float dt = 1.0f / static_cast<float>(rate_);
    // String by string over a stretch up to the next step (the strings change only there),
    // each sample still the sum of the strings in their order.
    constexpr int kStretch = 256;
    float sum[kStretch];
    for (int i = 0; i < n;) {
        if (until_step_ <= 0) next_step();
        const int count = static_cast<int>(std::min<int64_t>({n - i, until_step_, kStretch}));
        until_step_ -= count;
        std::fill_n(sum, count, 0.0f);
        for (Pluck& p : voices_) p.add_to(sum, count);
        for (int k = 0; k < count; ++k, ++i) {
            float v = sum[k];
            if (drum_env_ > 1e-4f) {
                drum_freq_ = 45 + (drum_freq_ - 45) * 0.9995f;
                drum_phase_ += kTau * drum_freq_ * dt;
                v += 0.5f * drum_env_ * std::sin(drum_phase_);
                drum_env_ *= 0.99965f;
            }
            out[i] += soft_limit(v * level) * volume_;
        }
    }
}

}  // namespace fz::front
