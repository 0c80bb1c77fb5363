#pragma once

#include <atomic>

#include "storelayer/platform/FrameInfo.h"

namespace store::desktop {

// The current frame's time step and back key, set by the frame loop at each frame start.
class FrameInfo final : public IFrameInfo {
  public:
    float DeltaTime() const override { return deltaTime_; }
    bool BackKeyPressed() const override { return backKey_; }

    // Any thread: the back key counts as pressed during the next frame.
    void PressBackKey() { backKeyNext_.store(true); }
    // Frame loop: starts a frame of `deltaTime` seconds.
    void BeginFrame(float deltaTime) {
        deltaTime_ = deltaTime;
        backKey_ = backKeyNext_.exchange(false);
    }

  private:
    float deltaTime_ = 0;
    bool backKey_ = false;
    std::atomic<bool> backKeyNext_{false};
};

}  // namespace store::desktop
