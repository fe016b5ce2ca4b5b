// Sound synthesis and playback through SDL2_mixer.
#include "front/audio_sdl.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/log.h"

namespace fz::front {

namespace {
constexpr float kTau = 6.28318530718f;
constexpr int kRate = 44100;

// Noise of its own: drawing from the game's random source would change the game.
struct Noise {
    uint32_t state = 0x9E3779B9u;
    float next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

int16_t sample(float v) {
    return static_cast<int16_t>(std::clamp(v, -1.0f, 1.0f) * 32000.0f);
}

std::vector<uint8_t> wav(const std::vector<int16_t>& pcm, int rate) {
    auto put32 = [](std::vector<uint8_t>& o, uint32_t v) {
        for (int i = 0; i < 4; ++i) o.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto put16 = [](std::vector<uint8_t>& o, uint16_t v) {
        o.push_back(static_cast<uint8_t>(v));
        o.push_back(static_cast<uint8_t>(v >> 8));
    };
    uint32_t data = static_cast<uint32_t>(pcm.size() * 2);
    std::vector<uint8_t> o;
    o.insert(o.end(), {'R', 'I', 'F', 'F'});
    put32(o, 36 + data);
    o.insert(o.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(o, 16);
    put16(o, 1);  // PCM
    put16(o, 1);  // mono
    put32(o, static_cast<uint32_t>(rate));
    put32(o, static_cast<uint32_t>(rate * 2));
    put16(o, 2);
    put16(o, 16);
    o.insert(o.end(), {'d', 'a', 't', 'a'});
    put32(o, data);
    for (int16_t s : pcm) put16(o, static_cast<uint16_t>(s));
    return o;
}

Mix_Chunk* load(const std::vector<int16_t>& pcm) {
    auto bytes = wav(pcm, kRate);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    return rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
}
}  // namespace

std::vector<int16_t> synth_click(int rate) {
    // A short wooden tick: a falling sine blip with a breath of noise at the start.
    const float len = 0.05f;
    int n = static_cast<int>(len * static_cast<float>(rate));
    std::vector<int16_t> out(static_cast<size_t>(n));
    Noise noise;
    float phase = 0;
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rate);
        float f = 1700.0f - 900.0f * (t / len);
        phase += kTau * f / static_cast<float>(rate);
        float env = std::min(1.0f, t / 0.0008f) * std::exp(-t / 0.011f);
        float v = 0.5f * std::sin(phase) * env + 0.12f * noise.next() * std::exp(-t / 0.002f);
        out[static_cast<size_t>(i)] = sample(v);
    }
    return out;
}

std::vector<int16_t> synth_attack(int rate) {
    // A blade's swish on a low thump: filtered noise sweeping down over a falling sine.
    const float len = 0.16f;
    int n = static_cast<int>(len * static_cast<float>(rate));
    std::vector<int16_t> out(static_cast<size_t>(n));
    Noise noise;
    float phase = 0, low = 0;
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rate);
        float k = t / len;
        float f = 170.0f - 100.0f * k;
        phase += kTau * f / static_cast<float>(rate);
        float cut = 0.55f - 0.45f * k;
        low += cut * (noise.next() - low);
        float attack = std::min(1.0f, t / 0.002f);
        float v = 0.6f * std::sin(phase) * attack * std::exp(-t / 0.045f) +
                  0.5f * low * attack * std::exp(-t / 0.03f);
        out[static_cast<size_t>(i)] = sample(v);
    }
    return out;
}

MixerAudio::MixerAudio(bool muted) : muted_(muted) {
    if (!muted_) open();
}

MixerAudio::~MixerAudio() {
    close();
}

bool MixerAudio::open() {
    if (open_) return true;
    if (failed_) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        platform::log_warning("no sound: {}", SDL_GetError());
        failed_ = true;
        return false;
    }
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
        platform::log_warning("no sound: {}", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        failed_ = true;
        return false;
    }
    Mix_AllocateChannels(8);
    click_ = load(synth_click(kRate));
    attack_ = load(synth_attack(kRate));
    if (!click_ || !attack_) {
        platform::log_warning("no sound: {}", Mix_GetError());
        open_ = true;  // let close() release what was opened
        close();
        failed_ = true;
        return false;
    }
    // Attacks come several a second in a fight: keep them under the clicks.
    Mix_VolumeChunk(click_, MIX_MAX_VOLUME * 3 / 4);
    Mix_VolumeChunk(attack_, MIX_MAX_VOLUME / 3);
    open_ = true;
    return true;
}

void MixerAudio::close() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    if (click_) Mix_FreeChunk(click_);
    if (attack_) Mix_FreeChunk(attack_);
    click_ = attack_ = nullptr;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

void MixerAudio::set_muted(bool muted) {
    muted_ = muted;
    if (!muted_) open();
    if (muted_ && open_) Mix_HaltChannel(-1);
}

void MixerAudio::play(platform::Sound s) {
    if (muted_ || !open_) return;
    Mix_PlayChannel(-1, s == platform::Sound::click ? click_ : attack_, 0);
}

std::unique_ptr<platform::Audio> make_window_audio(bool muted, MixerAudio** mixer) {
    auto audio = std::make_unique<MixerAudio>(muted);
    if (!muted && !audio->ready()) {
        *mixer = nullptr;
        return std::make_unique<platform::SilentAudio>();
    }
    *mixer = audio.get();
    return audio;
}

}  // namespace fz::front
