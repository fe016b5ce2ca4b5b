// Sound playback as the game sees it: two sources, played by name.
#pragma once

namespace fz::platform {

enum class Sound { click, attack };

class Audio {
  public:
    virtual ~Audio() = default;
    virtual void play(Sound s) = 0;
};

// Headless, muted, or no audio device: plays nothing but counts, so tests can see it.
class SilentAudio : public Audio {
  public:
    void play(Sound s) override { ++(s == Sound::click ? clicks : attacks); }
    int clicks = 0;
    int attacks = 0;
};

}  // namespace fz::platform
