#pragma once

#include <optional>

#include "storelayer/platform/Geometry.h"

namespace store {

// A layout rectangle of a screen. Main loop thread only.
class UIRect {
  public:
    virtual ~UIRect() = default;
    // Width and height in the rectangle's own UI units.
    virtual Vec2 Size() const = 0;
    // The pivot's position in world space, which for a screen-overlay root is the pivot's
    // screen position in pixels, origin bottom-left.
    virtual Vec2 PivotScreenPosition() const = 0;
    // Scale factor (UI units to pixels) of the nearest enclosing UI root; none when the
    // rectangle lies in no UI root.
    virtual std::optional<float> EnclosingRootScale() const = 0;
};

}  // namespace store
