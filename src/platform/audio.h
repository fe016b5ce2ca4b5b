// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Sound playback as the game sees it: sounds played by name, and the music's mood.
#pragma once

#include <array>
#include <cstddef>

namespace fz::platform {

// The click and the attack, then the sounds of what happens in the game.
enum class Sound {
    click,
    attack,
    kill,         // a monster falls
    critical,     // a critical hit lands
    level_up,     // the character's level rises
    drop,         // a fruit or a boss's prize drops
    purchase,     // the shop sells a piece
    forge_done,   // a forge recipe succeeds
    forge_fail,   // a forge recipe fails (or lacks what it needs)
    defeat,       // the character is beaten
    boss_entry,   // a boss fight is laid out
    achievement,  // a stage is cleared
};
inline constexpr size_t kSoundCount = static_cast<size_t>(Sound::achievement) + 1;

// What the music plays: nothing, the accompaniment of the ordinary maps, or the bosses'.
enum class Mood { none, field, boss };

class Audio {
  public:
    virtual ~Audio() = default;
    virtual void play(Sound s) = 0;
    virtual void set_mood(Mood) {}
};

// Headless, muted, or no audio device: plays nothing but counts, so tests can see it.
class SilentAudio : public Audio {
  public:
    void play(Sound s) override {
        if (s == Sound::click) ++clicks;
        if (s == Sound::attack) ++attacks;
        ++played[static_cast<size_t>(s)];
    }
    void set_mood(Mood m) override { mood = m; }
    int count(Sound s) const { return played[static_cast<size_t>(s)]; }
    int clicks = 0;
    int attacks = 0;
    std::array<int, kSoundCount> played{};
    Mood mood = Mood::none;
};

}  // namespace fz::platform
