// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's sounds: the clips made in code, and the mixer that plays them (on SDL's
// dummy audio driver, so no sound card is needed), muting, and silence without a device.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <thread>

#include "front/audio_sdl.h"

namespace fz::test {

namespace {
double rms(const std::vector<int16_t>& v, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(v[i]) * v[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// Sets an environment variable for one test and puts the old value back.
struct Env {
    std::string name, old;
    bool had;
    Env(const char* n, const char* value) : name(n) {
        const char* o = std::getenv(n);
        had = o != nullptr;
        if (had) old = o;
        setenv(n, value, 1);
    }
    ~Env() { had ? setenv(name.c_str(), old.c_str(), 1) : unsetenv(name.c_str()); }
};
}  // namespace

TEST(WindowSounds, TheClipsAreShortAudibleAndDieAway) {
    struct Clip {
        const char* name;
        std::function<std::vector<int16_t>(int)> make;
        double seconds;
    };
    const Clip clips[] = {{"click", front::synth_click, 0.05},
                          {"attack", front::synth_attack, 0.16}};
    for (const Clip& c : clips) {
        auto pcm = c.make(44100);
        ASSERT_EQ(pcm.size(), static_cast<size_t>(c.seconds * 44100)) << c.name;
        int peak = 0;
        for (int16_t s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 6000) << c.name;   // audible
        EXPECT_LT(peak, 32767) << c.name;  // not clipped
        size_t n = pcm.size();
        EXPECT_LT(rms(pcm, n * 9 / 10, n), rms(pcm, 0, n / 5) / 4)
            << c.name;                            // no click at the end
        EXPECT_EQ(c.make(44100), pcm) << c.name;  // the same every time: no game randomness
    }
}

TEST(WindowSounds, TheMixerPlaysOnADeviceAndMutesAtOnce) {
    Env driver("SDL_AUDIODRIVER", "dummy");
    {
        front::MixerAudio audio(false);
        ASSERT_TRUE(audio.ready());
        audio.play(platform::Sound::click);
        audio.play(platform::Sound::attack);
        EXPECT_EQ(Mix_Playing(-1), 2);
        audio.set_muted(true);
        EXPECT_FALSE(audio.device_open());
        audio.play(platform::Sound::click);
        EXPECT_FALSE(audio.device_open());
        EXPECT_TRUE(audio.ready());
    }
    // Started muted, the device opens only when sound is switched on.
    front::MixerAudio later(true);
    EXPECT_FALSE(later.ready());
    later.set_muted(false);
    EXPECT_TRUE(later.ready());
}

TEST(WindowSounds, WithoutADeviceTheGameGoesOnInSilence) {
    Env driver("SDL_AUDIODRIVER", "no-such-driver");
    front::MixerAudio* mixer = reinterpret_cast<front::MixerAudio*>(1);
    auto audio = front::make_window_audio(false, &mixer);
    EXPECT_EQ(mixer, nullptr);
    auto* silent = dynamic_cast<platform::SilentAudio*>(audio.get());
    ASSERT_NE(silent, nullptr);
    audio->play(platform::Sound::attack);
    EXPECT_EQ(silent->attacks, 1);
}

namespace {
// Waits for the device to play out what sounds (the dummy driver takes its time like a
// sound card would). False if it never does.
bool played_out() {
    for (int i = 0; i < 1000 && Mix_Playing(-1) > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return Mix_Playing(-1) == 0;
}
}  // namespace

// An open device wakes its thread for every buffer, silent or not: it is open only while
// something sounds, and the quiet before it closes is counted on the clock it is given.
TEST(MixerDevice, OpenOnlyWhileSomethingSounds) {
    Env driver("SDL_AUDIODRIVER", "dummy");
    using front::MixerAudio;
    const uint64_t tail = MixerAudio::kQuietTailMs;
    MixerAudio audio(false);
    ASSERT_TRUE(audio.ready());
    ASSERT_TRUE(audio.device_open());
    EXPECT_EQ(audio.device_opens(), 1);
    audio.set_music(false, 40);

    // Nothing sounds: closed once the quiet has lasted the tail, not before.
    audio.settle(1000);
    audio.settle(1000 + tail - 1);
    EXPECT_TRUE(audio.device_open());
    audio.settle(1000 + tail);
    EXPECT_FALSE(audio.device_open());
    EXPECT_TRUE(audio.ready());

    // A sound opens it again; the quiet begins once it is over, and a sound ends it.
    audio.play(platform::Sound::level_up);
    EXPECT_TRUE(audio.device_open());
    EXPECT_EQ(audio.device_opens(), 2);
    audio.settle(10000);  // over by now or not, the quiet starts here at the soonest
    EXPECT_TRUE(audio.device_open());
    ASSERT_TRUE(played_out());
    audio.settle(10000 + tail / 2);
    EXPECT_TRUE(audio.device_open());
    audio.play(platform::Sound::click);
    EXPECT_EQ(audio.device_opens(), 2);
    ASSERT_TRUE(played_out());
    audio.settle(10000 + tail);
    EXPECT_TRUE(audio.device_open());
    audio.settle(10000 + 2 * tail);
    EXPECT_FALSE(audio.device_open());

    // Music holds it open; no music, and it closes after the tail.
    audio.set_music(true, 40);
    EXPECT_FALSE(audio.device_open());  // nothing to play yet
    audio.set_mood(platform::Mood::field);
    EXPECT_TRUE(audio.device_open());
    EXPECT_EQ(audio.device_opens(), 3);
    audio.settle(200000);
    audio.settle(200000 + 10 * tail);
    EXPECT_TRUE(audio.device_open());
    audio.set_music(false, 40);
    audio.settle(300000);
    audio.settle(300000 + tail);
    EXPECT_FALSE(audio.device_open());
    audio.set_music(true, 40);
    EXPECT_TRUE(audio.device_open());

    // Muted, it closes at once, music or not, and no sound or music opens it.
    audio.set_muted(true);
    EXPECT_FALSE(audio.device_open());
    audio.play(platform::Sound::kill);
    audio.set_mood(platform::Mood::boss);
    audio.settle(400000);
    EXPECT_FALSE(audio.device_open());
    EXPECT_EQ(audio.device_opens(), 4);
    // Unmuted, the music (a mood is set) opens it again.
    audio.set_muted(false);
    EXPECT_TRUE(audio.device_open());
    EXPECT_EQ(audio.device_opens(), 5);
}

TEST(MixerEffects, NeverMoreThanThreeAtOnceAndTheClicksKeepTheirChannels) {
    Env driver("SDL_AUDIODRIVER", "dummy");
    front::MixerAudio audio(false);
    ASSERT_TRUE(audio.ready());
    for (int k = 0; k < 6; ++k) audio.play(platform::Sound::boss_entry);
    EXPECT_EQ(Mix_Playing(-1), 3);
    // The frequent ones wait for a free channel; the rare ones take the oldest.
    auto sounding = [] {
        std::set<Mix_Chunk*> chunks;
        for (int ch = 0; ch < 3; ++ch) chunks.insert(Mix_GetChunk(ch));
        return chunks.size();
    };
    EXPECT_EQ(sounding(), 1u);
    audio.play(platform::Sound::kill);
    audio.play(platform::Sound::critical);
    EXPECT_EQ(sounding(), 1u);
    audio.play(platform::Sound::achievement);
    EXPECT_EQ(sounding(), 2u);
    EXPECT_EQ(Mix_Playing(-1), 3);
    audio.play(platform::Sound::click);
    audio.play(platform::Sound::attack);
    EXPECT_EQ(Mix_Playing(-1), 5);
    audio.set_mood(platform::Mood::boss);
    audio.set_muted(true);
    EXPECT_FALSE(audio.device_open());
    audio.set_muted(false);
    EXPECT_EQ(Mix_Playing(-1), 0);
    audio.set_music(false, 40);
    audio.set_mood(platform::Mood::field);
}

}  // namespace fz::test
