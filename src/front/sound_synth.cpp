// Effects and music made from a few oscillators, noise and plucked strings.
#include "front/sound_synth.h"

#include <algorithm>
#include <cmath>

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
float metal(float t, float f, float decay) {
    const float ratio[] = {1.0f, 2.76f, 5.40f, 8.93f};
    const float amp[] = {1.0f, 0.55f, 0.30f, 0.15f};
    float v = 0;
    for (int k = 0; k < 4; ++k)
        v += amp[k] * std::sin(kTau * f * ratio[k] * t) * std::exp(-t * (1 + k) / decay);
    return v * 0.5f;
}

// A falling drum: a sine sliding down in pitch.
float drum(float t, float from, float to, float decay) {
    // The phase of a sine whose frequency falls exponentially from `from` to `to`.
    float phase = kTau * (to * t + (from - to) * 0.04f * (1 - std::exp(-t / 0.04f)));
    return std::sin(phase) * env(t, 0.002f, decay);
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

std::vector<int16_t> synth_effect(Sound s, int rate) {
    uint32_t seed = 0x2468ACEu + static_cast<uint32_t>(s) * 7919u;
    switch (s) {
        case Sound::kill: {
            // A soft thud and a short falling note: the foe is down.
            Buffer b(0.30f, rate);
            for (size_t i = 0; i < b.v.size(); ++i) {
                float t = b.t(i);
                float f = 520 - 220 * std::min(1.0f, t / 0.2f);
                b.v[i] = 0.6f * drum(t, 180, 70, 0.06f) +
                         0.35f * std::sin(kTau * f * t) * env(t, 0.004f, 0.07f);
            }
            return b.pcm(0.80f);
        }
        case Sound::critical: {
            // Blades meeting hard: a bright clang over a crack of noise.
            Buffer b(0.40f, rate);
            float low = 0;
            for (size_t i = 0; i < b.v.size(); ++i) {
                float t = b.t(i);
                low += 0.6f * (noise(seed) - low);
                b.v[i] = metal(t, 1150, 0.09f) + 0.7f * low * env(t, 0.001f, 0.012f);
            }
            return b.pcm(0.80f);
        }
        case Sound::level_up: {
            // Four plucked notes rising through the 宫 mode, the last held.
            Buffer b(1.0f, rate);
            const int steps[] = {5, 7, 8, 10};
            for (int k = 0; k < 4; ++k)
                b.pluck(0.09f * static_cast<float>(k), note(293.66f, kGong, steps[k]),
                        k == 3 ? 1.0f : 0.8f, 0.7f, 0.997f, seed);
            return b.pcm(0.85f);
        }
        case Sound::drop: {
            // A small bright ting, twice.
            Buffer b(0.45f, rate);
            for (size_t i = 0; i < b.v.size(); ++i) {
                float t = b.t(i);
                float v = std::sin(kTau * 1760 * t) * env(t, 0.002f, 0.08f);
                if (t > 0.09f)
                    v += 0.8f * std::sin(kTau * 2349 * (t - 0.09f)) * env(t - 0.09f, 0.002f, 0.12f);
                b.v[i] = v;
            }
            return b.pcm(0.80f);
        }
        case Sound::purchase: {
            // Coins into a purse: three quick clinks.
            Buffer b(0.42f, rate);
            for (size_t i = 0; i < b.v.size(); ++i) {
                float t = b.t(i);
                float v = 0;
                for (int k = 0; k < 3; ++k) {
                    float u = t - 0.075f * static_cast<float>(k);
                    if (u > 0) v += metal(u, 2400 + 260 * static_cast<float>(k), 0.05f);
                }
                b.v[i] = v;
            }
            return b.pcm(0.75f);
        }
        case Sound::forge_done: {
            // The anvil rings, then the new piece shimmers upwards.
            Buffer b(1.1f, rate);
            for (size_t i = 0; i < b.v.size(); ++i) {
                float t = b.t(i);
                b.v[i] = 0.9f * metal(t, 520, 0.25f);
            }
            const int steps[] = {7, 9, 10, 12};
            for (int k = 0; k < 4; ++k)
                b.pluck(0.22f + 0.07f * static_cast<float>(k), note(293.66f, kGong, steps[k]), 0.5f,
                        0.9f, 0.996f, seed);
            return b.pcm(0.85f);
        }
        case Sound::forge_fail: {
            // A dull knock and a note sagging down.
            Buffer b(0.7f, rate);
            for (size_t i = 0; i < b.v.size(); ++i) {
                float t = b.t(i);
                float f = 330 * std::pow(0.5f, t / 0.6f);
                float v = 0.8f * drum(t, 140, 60, 0.08f);
                // A hollow buzz: odd partials of the sagging note.
                v += 0.3f * (std::sin(kTau * f * t) + std::sin(3 * kTau * f * t) / 3) *
                     env(t, 0.01f, 0.25f);
                b.v[i] = v;
            }
            return b.pcm(0.80f);
        }
        case Sound::defeat: {
            // Three low plucks falling through the 羽 mode.
            Buffer b(1.4f, rate);
            const int steps[] = {2, 1, -1};
            for (int k = 0; k < 3; ++k)
                b.pluck(0.28f * static_cast<float>(k), note(220.0f, kYu, steps[k]), 1.0f, 0.4f,
                        0.998f, seed);
            return b.pcm(0.85f);
        }
        case Sound::boss_entry: {
            // Two war-drum beats and a gong.
            Buffer b(1.8f, rate);
            for (size_t i = 0; i < b.v.size(); ++i) {
                float t = b.t(i);
                float v = drum(t, 120, 48, 0.18f);
                if (t > 0.32f) v += drum(t - 0.32f, 120, 48, 0.18f);
                if (t > 0.62f)
                    v += 0.8f * metal(t - 0.62f, 150, 0.40f) * env(t - 0.62f, 0.02f, 0.45f);
                b.v[i] = v;
            }
            return b.pcm(0.85f);
        }
        case Sound::achievement: {
            // A flourish up the 宫 mode, rung out by a high bell.
            Buffer b(1.5f, rate);
            const int steps[] = {5, 6, 7, 8, 9, 10};
            for (int k = 0; k < 6; ++k)
                b.pluck(0.07f * static_cast<float>(k), note(293.66f, kGong, steps[k]), 0.7f, 0.8f,
                        0.997f, seed);
            for (size_t i = 0; i < b.v.size(); ++i) {
                float t = b.t(i) - 0.45f;
                if (t > 0) b.v[i] += 0.8f * metal(t, 1175, 0.35f);
            }
            return b.pcm(0.85f);
        }
        case Sound::click:
        case Sound::attack:
            break;
    }
    return {};
}

int effect_volume(Sound s) {
    // Kills come six a fight and under the attacks: quiet; what happens rarely, louder.
    switch (s) {
        case Sound::click:
            return 96;
        case Sound::attack:
            return 42;
        case Sound::kill:
            return 34;
        case Sound::critical:
            return 30;
        case Sound::drop:
            return 44;
        case Sound::level_up:
            return 56;
        case Sound::purchase:
            return 56;
        case Sound::forge_done:
            return 64;
        case Sound::forge_fail:
            return 56;
        case Sound::defeat:
            return 56;
        case Sound::boss_entry:
            return 64;
        case Sound::achievement:
            return 64;
    }
    return 64;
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
            out[i] += soft_limit(v * 0.5f) * volume_;
        }
    }
}

}  // namespace fz::front
