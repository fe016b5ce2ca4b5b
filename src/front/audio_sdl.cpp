// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Sound synthesis and playback through SDL2_mixer.
#include "front/audio_sdl.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/log.h"

namespace fz::front {

namespace {
constexpr float kTau = 6.28318530718f;
constexpr int kRate = kSoundRate;
// Frames the mixer makes at a time: 93 ms of sound, so its thread wakes 11 times a second,
// still quick enough for a click to answer its press.
constexpr int kBufferFrames = 4096;
constexpr int kEffectChannels = 3;  // effects sounding at once, at most
constexpr int kEffectGroup = 1;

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

Mix_Chunk* load(const std::vector<int16_t>& pcm) {
    auto bytes = wav_bytes(pcm, kRate);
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
    free_sounds();
}

bool MixerAudio::open() {
    if (open_) return true;
    if (failed_) return false;
    const uint64_t now = SDL_GetTicks64();
    if (now < retry_at_) return false;
    // The first opening finds out whether there is sound at all; a later one that fails
    // (the sound server restarted) keeps the game silent for a while, then tries again.
    const bool first = !loaded_;
    auto give_up = [&](const char* why) {
        if (first || retry_at_ == 0) platform::log_warning("no sound: {}", why);
        if (first)
            failed_ = true;
        else
            retry_at_ = now + 5000;
        return false;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return give_up(SDL_GetError());
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        const std::string why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return give_up(why.c_str());
    }
    ++opens_;
    retry_at_ = 0;
    Mix_AllocateChannels(8);
    // The first channels are the effects' own: never more than this many at once, and the
    // click and the attacks keep the rest.
    Mix_ReserveChannels(kEffectChannels);
    Mix_GroupChannels(0, kEffectChannels - 1, kEffectGroup);
    Mix_Volume(-1, MIX_MAX_VOLUME * volume_ / 100);
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    out_channels_ = channels;
    open_ = true;
    // The sounds are converted for the device when loaded: kept over a close, made again
    // only when the device came back in another form.
    if (loaded_ &&
        (freq != loaded_freq_ || format != loaded_format_ || channels != loaded_channels_))
        free_sounds();
    if (!loaded_ && !load_sounds()) {
        platform::log_warning("no sound: {}", Mix_GetError());
        close();
        free_sounds();
        failed_ = true;
        return false;
    }
    loaded_freq_ = freq;
    loaded_format_ = format;
    loaded_channels_ = channels;
    quiet_since_ = kNotQuiet;
    // The music is made for the rate and sample format the device took (or not at all).
    if (freq == kRate && format == AUDIO_S16SYS && channels > 0) hook_music();
    return true;
}

bool MixerAudio::load_sounds() {
    click_ = load(synth_click(kRate));
    attack_ = load(synth_attack(kRate));
    bool effects = true;
    for (size_t i = 0; i < platform::kSoundCount; ++i) {
        auto s = static_cast<platform::Sound>(i);
        if (s == platform::Sound::click || s == platform::Sound::attack) continue;
        effects_[i] = load(synth_effect(s, kRate));
        if (!effects_[i])
            effects = false;
        else
            Mix_VolumeChunk(effects_[i], effect_volume(s));
    }
    loaded_ = true;  // free_sounds() releases what was loaded, all of it or not
    if (!click_ || !attack_ || !effects) return false;
    Mix_VolumeChunk(click_, effect_volume(platform::Sound::click));
    Mix_VolumeChunk(attack_, effect_volume(platform::Sound::attack));
    return true;
}

void MixerAudio::free_sounds() {
    if (click_) Mix_FreeChunk(click_);
    if (attack_) Mix_FreeChunk(attack_);
    click_ = attack_ = nullptr;
    for (Mix_Chunk*& c : effects_) {
        if (c) Mix_FreeChunk(c);
        c = nullptr;
    }
    loaded_ = false;
}

void MixerAudio::music_hook(void* self, uint8_t* stream, int len) {
    auto* me = static_cast<MixerAudio*>(self);
    auto* out = reinterpret_cast<int16_t*>(stream);
    int frames = len / (2 * me->out_channels_);
    if (me->mono_.size() < static_cast<size_t>(frames)) {
        std::memset(stream, 0, static_cast<size_t>(len));
        return;  // never allocate here: a larger buffer comes with the next change
    }
    std::fill_n(me->mono_.begin(), frames, 0.0f);
    {
        std::lock_guard<std::mutex> hold(me->music_lock_);
        me->music_.render(me->mono_.data(), frames);
    }
    const float* mono = me->mono_.data();
    const int channels = me->out_channels_;
    if (channels == 2) {
        for (int i = 0; i < frames; ++i) out[2 * i] = out[2 * i + 1] = pcm16(mono[i]);
    } else {
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < channels; ++c) out[i * channels + c] = pcm16(mono[i]);
    }
}

void MixerAudio::hook_music() {
    bool want = open_ && !muted_ && music_on_ && music_.mood() != platform::Mood::none;
    {
        std::lock_guard<std::mutex> hold(music_lock_);
        music_.set_volume(static_cast<float>(music_volume_) / 100.0f * kMusicScale);
    }
    if (want == hooked_) return;
    if (want) {
        // Room for any buffer the device asks for.
        if (mono_.size() < 16384) mono_.assign(16384, 0.0f);
        Mix_HookMusic(&MixerAudio::music_hook, this);
    } else {
        Mix_HookMusic(nullptr, nullptr);
    }
    hooked_ = want;
}

void MixerAudio::set_mood(platform::Mood m) {
    {
        std::lock_guard<std::mutex> hold(music_lock_);
        music_.set_mood(m);
    }
    // Music to play opens the device; none leaves it to close after the tail.
    if (sounding() && !open_) open();
    if (open_) hook_music();
}

void MixerAudio::set_music(bool on, int volume) {
    music_on_ = on;
    music_volume_ = std::clamp(volume, 0, 100);
    if (sounding() && !open_) open();
    if (open_) hook_music();
}

void MixerAudio::close() {
    if (!open_) return;
    Mix_HookMusic(nullptr, nullptr);
    hooked_ = false;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    // The subsystem too: some drivers keep a thread of their own (hot-plug watching) while
    // it is up, device or not.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
    quiet_since_ = kNotQuiet;
}

bool MixerAudio::sounding() const {
    if (muted_) return false;
    if (music_on_ && music_.mood() != platform::Mood::none) return true;
    return open_ && Mix_Playing(-1) > 0;
}

void MixerAudio::settle(uint64_t now_ms) {
    if (!open_) return;
    if (sounding()) {
        quiet_since_ = kNotQuiet;
        return;
    }
    if (quiet_since_ == kNotQuiet) quiet_since_ = now_ms;
    if (now_ms - quiet_since_ >= kQuietTailMs) close();
}

void MixerAudio::set_muted(bool muted) {
    muted_ = muted;
    // Muted, the device closes at once: nothing of it is heard, and its thread sleeps.
    if (muted_) close();
    if (!muted_) open();
}

void MixerAudio::set_volume(int percent) {
    volume_ = std::clamp(percent, 0, 100);
    if (open_) Mix_Volume(-1, MIX_MAX_VOLUME * volume_ / 100);
}

void MixerAudio::play(platform::Sound s) {
    if (muted_ || !open()) return;
    quiet_since_ = kNotQuiet;
    if (s == platform::Sound::click || s == platform::Sound::attack) {
        Mix_PlayChannel(-1, s == platform::Sound::click ? click_ : attack_, 0);
        return;
    }
    Mix_Chunk* chunk = effects_[static_cast<size_t>(s)];
    if (!chunk) return;
    // A new effect takes a free effect channel; a rare one (not a kill or a critical hit,
    // which come many a minute) else takes the one that has played longest.
    int channel = Mix_GroupAvailable(kEffectGroup);
    bool frequent = s == platform::Sound::kill || s == platform::Sound::critical;
    if (channel < 0 && !frequent) channel = Mix_GroupOldest(kEffectGroup);
    if (channel >= 0) Mix_PlayChannel(channel, chunk, 0);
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
