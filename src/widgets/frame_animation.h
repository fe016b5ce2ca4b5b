// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Flips an image through a list of sprites at a fixed interval, once or in a loop.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/ui.h"

namespace fz {

class FrameAnimation : public ui::BehaviourOf<FrameAnimation> {
  public:
    ui::Node* targetImage = nullptr;  // own node when the design leaves it unset
    std::vector<std::string> frames;
    float frameRate = 0.1f;  // seconds each frame stays on screen
    bool loop = true;
    int32_t currentFrame = 0;
    bool isPlaying = false;

    FrameAnimation() = default;
    // A copy takes the settings and the frame reached, not the running playback.
    FrameAnimation(const FrameAnimation& other);
    FrameAnimation& operator=(const FrameAnimation&) = delete;
    ~FrameAnimation() override;

    void start() override;
    // Does nothing while playing or without frames. A one-shot that has finished (its frame
    // one past the last) plays again from the first frame.
    void StartAnimation();
    // Keeps the frame showing, so the next start resumes there.
    void StopAnimation();

  private:
    void show();
    void next();
    void wait();

    platform::Host::RoutineId routine_ = 0;
    // Tells a pending wait that its animation is gone (a node destroyed while playing).
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace fz
