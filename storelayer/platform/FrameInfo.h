#pragma once

namespace store {

// What the frame loop knows about the current frame. Main loop thread only.
class IFrameInfo {
  public:
    virtual ~IFrameInfo() = default;
    // Seconds since the previous frame.
    virtual float DeltaTime() const = 0;
    virtual bool BackKeyPressed() const = 0;
};

}  // namespace store
