// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's sound: the click and the attack sound and the effects of what happens,
// synthesised at start and played through SDL2_mixer, and the music made as it plays;
// mutable at run time. The device is open only while something sounds: an open device
// wakes its thread for every buffer, silent or not, and a game left running for hours is
// mostly silent.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "front/sound_synth.h"
#include "platform/audio.h"

struct Mix_Chunk;

namespace fz::front {

// 16-bit mono PCM samples of the two sounds at `rate` samples a second.
std::vector<int16_t> synth_click(int rate);
std::vector<int16_t> synth_attack(int rate);

class MixerAudio : public platform::Audio {
  public:
    // Nothing sounds for this long (milliseconds), and the device is closed. Long enough
    // for the last buffer to leave the device and for the sounds of a fight (a few a
    // second) to keep it open; the next sound opens it again.
    static constexpr uint64_t kQuietTailMs = 2000;

    // Opens the audio device unless muted, to find out whether there is one; when muted it
    // is opened on the first unmute.
    explicit MixerAudio(bool muted);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    void play(platform::Sound s) override;
    void set_mood(platform::Mood m) override;
    void set_muted(bool muted);
    bool muted() const { return muted_; }
    // Loudness of every sound, 0 to 100 %.
    void set_volume(int percent);
    int volume() const { return volume_; }
    // The music on or off, and its loudness from 0 to 100.
    void set_music(bool on, int volume);
    // A device opened and the sounds are loaded: sounds play (the device itself may be
    // closed for the quiet, and opens again with the next sound).
    bool ready() const { return loaded_ && !failed_; }
    // Closes the device once nothing has sounded (no music, no effect) for kQuietTailMs, at
    // `now_ms` on SDL_GetTicks64's clock. The window calls it between frames.
    void settle(uint64_t now_ms);
    // The device is open now, and how many times it was opened.
    bool device_open() const { return open_; }
    int device_opens() const { return opens_; }

  private:
    bool open();
    void close();
    bool load_sounds();
    void free_sounds();
    // The music or an effect sounds, or is about to.
    bool sounding() const;
    // Hooks the music into the mixer while it should sound, unhooks it otherwise.
    void hook_music();
    static void music_hook(void* self, uint8_t* stream, int len);
    bool muted_;
    int volume_ = 100;
    bool open_ = false;
    bool loaded_ = false;  // the sounds, converted for the device as it was opened
    int loaded_freq_ = 0, loaded_channels_ = 0;
    uint16_t loaded_format_ = 0;
    bool failed_ = false;  // the first opening failed: stay silent, do not retry
    int opens_ = 0;
    uint64_t quiet_since_ = kNotQuiet;
    static constexpr uint64_t kNotQuiet = UINT64_MAX;
    // A later opening failed (the sound server went away): try again after a while.
    uint64_t retry_at_ = 0;
    Mix_Chunk* click_ = nullptr;
    Mix_Chunk* attack_ = nullptr;
    std::array<Mix_Chunk*, platform::kSoundCount> effects_{};
    bool music_on_ = true;
    int music_volume_ = 40;
    bool hooked_ = false;
    int out_channels_ = 2;
    // The audio thread makes the music while it is hooked: change it under the lock.
    std::mutex music_lock_;
    MusicBox music_;
    std::vector<float> mono_;
};

// The audio for the window: the mixer, or silence (logged once) when no device opens.
std::unique_ptr<platform::Audio> make_window_audio(bool muted, MixerAudio** mixer);

}  // namespace fz::front
