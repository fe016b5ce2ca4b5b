// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// render_audio DIR: writes every sound of the window to DIR as 16-bit mono WAV, at the
// loudness the mixer plays it: the click and the attack, each effect, and a minute of each
// music mood at the default music loudness. For listening; and it prints each one's
// loudness: the RMS of the whole, its peak and the RMS of its loudest 100 ms, in dBFS.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "front/audio_sdl.h"
#include "front/sound_synth.h"

namespace {
using fz::platform::Mood;
using fz::platform::Sound;

double dbfs(double x) {
    return 20 * std::log10(std::max(x, 1e-9) / 32768.0);
}

void print_levels(const std::string& name, const std::vector<int16_t>& pcm) {
    double sum = 0, peak = 0;
    std::vector<double> upto{0};  // running sums of squares, for any window's RMS
    for (int16_t s : pcm) {
        sum += static_cast<double>(s) * s;
        upto.push_back(sum);
        peak = std::max(peak, std::abs(static_cast<double>(s)));
    }
    const size_t n = pcm.size(), window = std::min<size_t>(n, fz::front::kSoundRate / 10);
    double loudest = 0;
    for (size_t at = 0; at + window <= n; at += window / 10 + 1)
        loudest = std::max(loudest, upto[at + window] - upto[at]);
    std::printf("%-12s rms %6.1f  peak %6.1f  loudest 100 ms %6.1f dBFS\n", name.c_str(),
                dbfs(std::sqrt(sum / static_cast<double>(std::max<size_t>(1, n)))), dbfs(peak),
                dbfs(std::sqrt(loudest / static_cast<double>(std::max<size_t>(1, window)))));
}

void write(const std::filesystem::path& file, const std::vector<int16_t>& pcm) {
    print_levels(file.stem().string(), pcm);
    auto bytes = fz::front::wav_bytes(pcm, fz::front::kSoundRate);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

// As the mixer scales a chunk: volume / 128.
std::vector<int16_t> at_volume(std::vector<int16_t> pcm, int volume) {
    for (int16_t& s : pcm) s = static_cast<int16_t>(s * volume / 128);
    return pcm;
}
}  // namespace

int main(int argc, char** argv) {
    using namespace fz::front;
    if (argc != 2) {
        std::cerr << "usage: render_audio DIR\n";
        return 2;
    }
    try {
        std::filesystem::path dir = argv[1];
        std::filesystem::create_directories(dir);
        const int rate = kSoundRate;
        write(dir / "click.wav", at_volume(synth_click(rate), effect_volume(Sound::click)));
        write(dir / "attack.wav", at_volume(synth_attack(rate), effect_volume(Sound::attack)));
        const std::pair<Sound, const char*> effects[] = {{Sound::kill, "kill"},
                                                         {Sound::critical, "critical"},
                                                         {Sound::level_up, "level_up"},
                                                         {Sound::drop, "drop"},
                                                         {Sound::purchase, "purchase"},
                                                         {Sound::forge_done, "forge_done"},
                                                         {Sound::forge_fail, "forge_fail"},
                                                         {Sound::defeat, "defeat"},
                                                         {Sound::boss_entry, "boss_entry"},
                                                         {Sound::achievement, "achievement"}};
        for (const auto& [s, name] : effects)
            write(dir / (std::string(name) + ".wav"),
                  at_volume(synth_effect(s, rate), effect_volume(s)));
        for (auto [mood, name] :
             {std::pair{Mood::field, "music_field"}, std::pair{Mood::boss, "music_boss"}}) {
            MusicBox box;
            box.set_mood(mood);
            box.set_volume(0.40f * kMusicScale);  // the default loudness, 40 of 100
            std::vector<float> mix(static_cast<size_t>(60 * rate), 0.0f);
            box.render(mix.data(), static_cast<int>(mix.size()));
            std::vector<int16_t> pcm(mix.size());
            for (size_t i = 0; i < mix.size(); ++i) pcm[i] = pcm16(mix[i]);
            write(dir / (std::string(name) + ".wav"), pcm);
        }
    } catch (const std::exception& e) {
        std::cerr << "render_audio: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
