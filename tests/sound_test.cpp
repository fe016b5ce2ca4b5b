// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The sounds of what happens and the music: the clips and the phrases made in code, the
// game's events reaching the audio by name, the mixer's effect channels and music hook, and
// the music switch kept in the choices file.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "front/audio_sdl.h"
#include "front/sound_synth.h"
#include "game_fixture.h"
#include "gear/forge.h"
#include "gear/shangdian.h"
#include "layout/unslotted_controls.h"
#include "state/globe.h"
#include "state/prefs.h"
#include "state/slots.h"

namespace fz::test {

using platform::Mood;
using platform::Sound;

namespace {
constexpr Sound kEffects[] = {
    Sound::kill,       Sound::critical,   Sound::level_up, Sound::drop,       Sound::purchase,
    Sound::forge_done, Sound::forge_fail, Sound::defeat,   Sound::boss_entry, Sound::achievement};

double rms(const std::vector<int16_t>& v, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(v[i]) * v[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}
}  // namespace

TEST(EffectSounds, EachIsShortAudibleUnclippedItsOwnAndDiesAway) {
    std::set<std::vector<int16_t>> seen;
    for (Sound s : kEffects) {
        auto pcm = front::synth_effect(s, front::kSoundRate);
        const int id = static_cast<int>(s);
        ASSERT_GT(pcm.size(), static_cast<size_t>(front::kSoundRate / 5)) << id;
        EXPECT_LT(pcm.size(), static_cast<size_t>(front::kSoundRate * 2)) << id;
        int peak = 0;
        for (int16_t v : pcm) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_GT(peak, 16000) << id;  // audible before the mixer sets its loudness
        EXPECT_LT(peak, 30000) << id;  // headroom: never at full scale
        size_t n = pcm.size();
        EXPECT_LT(rms(pcm, n * 19 / 20, n), rms(pcm, 0, n / 4) / 4) << id;  // no click at the end
        EXPECT_EQ(front::synth_effect(s, front::kSoundRate), pcm) << id;    // no game randomness
        EXPECT_TRUE(seen.insert(pcm).second) << id << " sounds like another";
        // Each its own loudness, under the click.
        EXPECT_GT(front::effect_volume(s), 0);
        EXPECT_LT(front::effect_volume(s), MIX_MAX_VOLUME * 3 / 4) << id;
    }
}

namespace {
// A sound as the mixer plays it (scaled by its volume of 128): its RMS over the whole and
// its loudest sample, in dB of full scale.
struct Loudness {
    double rms, peak;
};

double dbfs(double x) {
    return 20 * std::log10(std::max(x, 1e-9));
}

Loudness played(const std::vector<int16_t>& pcm, int volume) {
    double sum = 0, top = 0;
    const double g = volume / 128.0 / 32768.0;
    for (int16_t v : pcm) {
        sum += (v * g) * (v * g);
        top = std::max(top, std::abs(v * g));
    }
    return {dbfs(std::sqrt(sum / static_cast<double>(pcm.size()))), dbfs(top)};
}

Loudness sound_played(Sound s) {
    const int rate = front::kSoundRate;
    auto pcm = s == Sound::click    ? front::synth_click(rate)
               : s == Sound::attack ? front::synth_attack(rate)
                                    : front::synth_effect(s, rate);
    return played(pcm, front::effect_volume(s));
}

// A minute of a mood at the music's default loudness (40 of 100), as the mixer's hook
// writes it.
Loudness music_played(Mood mood) {
    front::MusicBox box;
    box.set_mood(mood);
    box.set_volume(0.40f * front::kMusicScale);
    std::vector<float> mix(static_cast<size_t>(60 * front::kSoundRate), 0.0f);
    box.render(mix.data(), static_cast<int>(mix.size()));
    std::vector<int16_t> pcm(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) pcm[i] = front::pcm16(mix[i]);
    return played(pcm, 128);
}
}  // namespace

TEST(SoundLevels, EachSoundPlaysAtTheLoudnessItWasSetTo) {
    // Measured when the levels were set by ear (dBFS as played, the music at its default).
    struct Row {
        const char* name;
        Sound sound;
        double rms, peak;
    };
    const Row rows[] = {
        {"click", Sound::click, -21.7, -8.8},
        {"attack", Sound::attack, -26.9, -13.9},
        {"kill", Sound::kill, -27.9, -14.5},
        {"critical", Sound::critical, -26.7, -7.7},
        {"level_up", Sound::level_up, -27.9, -7.4},
        {"drop", Sound::drop, -22.7, -11.2},
        {"purchase", Sound::purchase, -25.5, -9.7},
        {"forge_done", Sound::forge_done, -24.2, -7.4},
        {"forge_fail", Sound::forge_fail, -24.7, -9.1},
        {"defeat", Sound::defeat, -23.7, -8.6},
        {"boss_entry", Sound::boss_entry, -21.3, -7.4},
        {"achievement", Sound::achievement, -23.9, -7.4},
    };
    for (const Row& r : rows) {
        Loudness l = sound_played(r.sound);
        EXPECT_NEAR(l.rms, r.rms, 0.5) << r.name;
        EXPECT_NEAR(l.peak, r.peak, 0.5) << r.name;
    }
    Loudness field = music_played(Mood::field), boss = music_played(Mood::boss);
    EXPECT_NEAR(field.rms, -34.2, 0.5);
    EXPECT_NEAR(field.peak, -13.7, 0.5);
    EXPECT_NEAR(boss.rms, -31.1, 0.5);
    EXPECT_NEAR(boss.peak, -12.3, 0.5);
}

TEST(SoundLevels, ACriticalHitOutsoundsAnAttackAndTheMusicIsHeardUnderAFight) {
    const Loudness attack = sound_played(Sound::attack), critical = sound_played(Sound::critical);
    EXPECT_GE(critical.rms, attack.rms);
    EXPECT_GE(critical.peak, attack.peak);
    // A fight is attacks and kills: the music sits under them, never buried.
    const Loudness kill = sound_played(Sound::kill);
    for (Mood mood : {Mood::field, Mood::boss}) {
        const Loudness music = music_played(mood);
        const int id = static_cast<int>(mood);
        for (const Loudness& fight : {attack, kill}) {
            EXPECT_LT(music.rms, fight.rms - 2) << id;
            EXPECT_GT(music.rms, fight.rms - 9) << id;
        }
    }
}

TEST(Music, EndlessSeededPhrasesNeverTheSameTwiceInARowAndQuiet) {
    front::MusicBox a(42), b(42), c(43);
    std::vector<float> x(front::kSoundRate * 60, 0.0f), y(x.size(), 0.0f), z(x.size(), 0.0f);
    a.render(x.data(), static_cast<int>(x.size()));
    EXPECT_EQ(*std::max_element(x.begin(), x.end()), 0.0f) << "no mood, no music";
    for (auto* m : {&a, &b, &c}) m->set_mood(Mood::field);
    a.render(x.data(), static_cast<int>(x.size()));
    b.render(y.data(), static_cast<int>(y.size()));
    c.render(z.data(), static_cast<int>(z.size()));
    EXPECT_EQ(x, y) << "one seed, one music";
    EXPECT_NE(x, z);
    float peak = 0;
    for (float v : x) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.05f);
    EXPECT_LE(peak, 1.0f);  // the limiter's bound at full volume

    // A minute of either mood: phrase after phrase, none the same as the one before.
    for (Mood mood : {Mood::field, Mood::boss}) {
        front::MusicBox m(7);
        m.set_mood(mood);
        std::vector<std::vector<int>> heard;
        std::vector<float> buf(4096);
        for (int i = 0; i < 60 * front::kSoundRate / 4096; ++i) {
            m.render(buf.data(), 4096);
            if (heard.empty() || heard.back() != m.phrases().back())
                heard.push_back(m.phrases().back());
        }
        EXPECT_GT(heard.size(), 5u);
        for (size_t k = 1; k < heard.size(); ++k) EXPECT_NE(heard[k], heard[k - 1]);
        for (const auto& p : heard)
            for (int step : p) EXPECT_GE(step, -1);
    }
    // Quieter on request.
    front::MusicBox soft(42);
    soft.set_mood(Mood::field);
    soft.set_volume(0.25f);
    std::vector<float> s(x.size(), 0.0f);
    soft.render(s.data(), static_cast<int>(s.size()));
    for (size_t i = 0; i < s.size(); i += 97) EXPECT_NEAR(s[i], x[i] * 0.25f, 1e-5f);
}

TEST(Music, TheSameWhateverBlocksTheMixerAsksFor) {
    // The strings are worked through in stretches between their wraps and the steps: any cut
    // of the same minute into blocks gives the same samples.
    for (Mood mood : {Mood::field, Mood::boss}) {
        front::MusicBox whole(5), pieces(5);
        whole.set_mood(mood);
        pieces.set_mood(mood);
        std::vector<float> x(front::kSoundRate * 20, 0.0f), y(x.size(), 0.0f);
        whole.render(x.data(), static_cast<int>(x.size()));
        const int blocks[] = {1, 2, 7, 333, 4096, 2048, 61};
        for (size_t at = 0, k = 0; at < y.size(); ++k) {
            int n = std::min(blocks[k % std::size(blocks)], static_cast<int>(y.size() - at));
            pieces.render(y.data() + at, n);
            at += static_cast<size_t>(n);
        }
        EXPECT_EQ(x, y);
    }
}

TEST(Music, SamplesRoundAsLroundDoes) {
    const float cases[] = {0.0f,
                           -0.0f,
                           1.0f,
                           -1.0f,
                           2.5f,
                           -7.0f,
                           0.5f / 32767,
                           -0.5f / 32767,
                           1.5f / 32767,
                           0.3f,
                           -0.3f,
                           0.49999997f / 32767,
                           std::nextafter(0.5f, 0.0f) / 32767,
                           0.99999f,
                           -0.99999f};
    for (float v : cases)
        EXPECT_EQ(front::pcm16(v),
                  static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)))
            << v;
    EXPECT_EQ(front::pcm16(std::nanf("")), 0);
    // And over a sweep of the whole range.
    for (int i = -300000; i <= 300000; ++i) {
        float v = static_cast<float>(i) / 300000.0f + 1e-7f * static_cast<float>(i % 7);
        ASSERT_EQ(front::pcm16(v),
                  static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)))
            << v;
    }
}

class GameSounds : public GameTest {};

TEST_F(GameSounds, WhatHappensIsHeardByName) {
    boot();
    cmd("click but[24]");
    EXPECT_EQ(audio().mood, Mood::field);
    ticks(3000);
    EXPECT_GT(audio().count(Sound::kill), 2);
    EXPECT_GT(audio().count(Sound::level_up), 0);
    EXPECT_GT(audio().count(Sound::drop), 0);
    EXPECT_EQ(audio().count(Sound::boss_entry), 0);

    // A purchase that succeeds, one that does not.
    globe::cundang_data.wp_sz.at(0) = "100";
    cmd("click but[14]");
    cmd("click box[3]/button[0]");
    cmd("click but[16]");
    EXPECT_EQ(audio().count(Sound::purchase), 1);
    globe::cundang_data.wp_sz.at(0) = "0";
    cmd("click but[16]");
    EXPECT_EQ(audio().count(Sound::purchase), 1);

    // A boss: its entry and its mood; then the character is beaten.
    globe::cundang_data.juese().ditu_in = "3";
    cmd("click but[5]");  // a move lays the map out: 虎牢关外, then back south
    cmd("click but[6]");
    cmd("click but[8]");   // east of 襄阳水道: 黄巾寨's panel
    cmd("click but[20]");  // challenge
    EXPECT_EQ(audio().count(Sound::boss_entry), 1);
    EXPECT_EQ(audio().mood, Mood::boss);
    ticks(3000);
    EXPECT_GT(audio().count(Sound::defeat), 0);
}

TEST_F(GameSounds, TheForgeIsHeardWhenARecipeWorksAndWhenARollFails) {
    boot();
    auto& d = globe::cundang_data;
    d.wp_sz.at(9) = "100";  // 融合石
    int done = 0, failed = 0;
    for (int round = 0; round < 20; ++round) {
        d.zhuangbei_sz = {class_zb{"14", "10", "方天戟", "0"},
                          class_zb{"15", "1", "绝世好剑", "0"}};
        forge::hecheng(7);
        done = audio().count(Sound::forge_done);
        failed = audio().count(Sound::forge_fail);
    }
    EXPECT_GT(done, 0);
    EXPECT_GT(failed, 0);
    EXPECT_EQ(done + failed, 20);
    // A refusal is said in words only.
    d.zhuangbei_sz.clear();
    forge::hecheng(7);
    EXPECT_EQ(audio().count(Sound::forge_done) + audio().count(Sound::forge_fail), 20);
}

TEST_F(GameSounds, TheMusicSwitchIsKeptAndAFileWithoutItStaysAsItWas) {
    write_file(dir.path + "/" + Prefs::file_name,
               "{\n  \"sound\": true,\n  \"fullscreen\": false\n}\n");
    boot();
    layout::ComfortSwitches& c = *layout.extras->comforts;
    EXPECT_EQ(c.music_button->labels().at(0)->text(), "音乐:开");
    c.toggle_sound();  // the other switches write the file without the music's keys
    EXPECT_EQ(read_file(dir.path + "/" + Prefs::file_name),
              "{\n  \"sound\": false,\n  \"fullscreen\": false\n}\n");
    bool applied = true;
    c.apply_music = [&](bool on) { applied = on; };
    ASSERT_TRUE(host->press(c.music_button));
    EXPECT_FALSE(applied);
    EXPECT_EQ(c.music_button->labels().at(0)->text(), "音乐:关");
    EXPECT_EQ(Prefs::load(dir.path).music, std::optional<bool>(false));
    write_file(dir.path + "/" + Prefs::file_name, R"({"music": false, "music_volume": 25})");
    boot();
    EXPECT_FALSE(layout.extras->comforts->music);
    EXPECT_EQ(layout.extras->comforts->music_volume, 25);
    EXPECT_EQ(layout.extras->comforts->music_button->labels().at(0)->text(), "音乐:关");
    // A loudness out of range is taken at its nearest end, as every number of the file is.
    write_file(dir.path + "/" + Prefs::file_name, R"({"music_volume": 250})");
    EXPECT_EQ(Prefs::load(dir.path).music_volume, 100);
}

}  // namespace fz::test
