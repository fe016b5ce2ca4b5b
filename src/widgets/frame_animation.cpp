// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Frame playback as a waiting routine on the host.
#include "widgets/frame_animation.h"

#include <stdexcept>

namespace fz {

// alive_ is left to its default, so the copy has a flag of its own; with a shared one, destroying
// either object would silence the other's waits.
FrameAnimation::FrameAnimation(const FrameAnimation& o)
    : ui::BehaviourOf<FrameAnimation>(o),
      targetImage(o.targetImage == o.node() ? nullptr : o.targetImage),
      frames(o.frames),
      frameRate(o.frameRate),
      loop(o.loop),
      currentFrame(o.currentFrame) {}

FrameAnimation::~FrameAnimation() {
    *alive_ = false;
}

void FrameAnimation::start() {
    if (!frames.empty()) StartAnimation();
}

void FrameAnimation::StartAnimation() {
    // A second start while playing would run two chains of waits, and routine_ holds only one id.
    if (isPlaying || frames.empty()) return;
    if (currentFrame < 0 || currentFrame >= static_cast<int32_t>(frames.size())) currentFrame = 0;
    isPlaying = true;
    show();
    wait();
}

void FrameAnimation::StopAnimation() {
    isPlaying = false;
    if (routine_) platform::host().cancel(routine_);
    routine_ = 0;
}

void FrameAnimation::show() {
    ui::Node* target = targetImage ? targetImage : node();
    if (!target || !target->image()) throw std::logic_error("frame animation without an image");
    target->edit_image()->sprite = frames.at(static_cast<size_t>(currentFrame));
}

void FrameAnimation::wait() {
    // The captured pointer keeps the flag readable after the object is gone, so it is tested
    // before next() is called.
    routine_ = platform::host().after(frameRate, [this, alive = alive_] {
        if (*alive) next();
    });
}

void FrameAnimation::next() {
    // This wait has fired: no id is left to cancel.
    routine_ = 0;
    ++currentFrame;
    if (currentFrame >= static_cast<int32_t>(frames.size())) {
        if (loop)
            currentFrame = 0;
        else
            isPlaying = false;
    }
    // A one-shot ends with its last sprite still showing: with 4 frames, currentFrame stays at 4.
    if (!isPlaying) return;
    show();
    wait();
}

}  // namespace fz
