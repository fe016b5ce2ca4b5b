// The window's sound: the click and the attack sound and the effects of what happens,
// synthesised at start and played through SDL2_mixer, and the music made as it plays;
// mutable at run time.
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
    // Opens the audio device unless muted; when muted it is opened on the first unmute.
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
    // The device is open and the sounds are loaded.
    bool ready() const { return open_; }

  private:
    bool open();
    void close();
    // Hooks the music into the mixer while it should sound, unhooks it otherwise.
    void hook_music();
    static void music_hook(void* self, uint8_t* stream, int len);
    bool muted_;
    int volume_ = 100;
    bool open_ = false;
    bool failed_ = false;  // opening failed once: stay silent, do not retry on every sound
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
