// The window's sound: the click and the attack sound, synthesised at start and played
// through SDL2_mixer; mutable at run time.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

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
    void set_muted(bool muted);
    bool muted() const { return muted_; }
    // The device is open and the sounds are loaded.
    bool ready() const { return open_; }

  private:
    bool open();
    void close();
    bool muted_;
    bool open_ = false;
    bool failed_ = false;  // opening failed once: stay silent, do not retry on every sound
    Mix_Chunk* click_ = nullptr;
    Mix_Chunk* attack_ = nullptr;
};

// The audio for the window: the mixer, or silence (logged once) when no device opens.
std::unique_ptr<platform::Audio> make_window_audio(bool muted, MixerAudio** mixer);

}  // namespace fz::front
