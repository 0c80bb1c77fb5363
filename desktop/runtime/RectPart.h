#pragma once

#include <optional>

#include "storelayer/platform/UIRect.h"

namespace store::desktop {

class Node;

// A node's layout rectangle: a size in its own UI units and the pivot's screen position in
// pixels (origin bottom-left), both set directly by screen data or tests.
class RectPart final : public UIRect {
  public:
    explicit RectPart(const Node& node) : node_(node) {}

    Vec2 Size() const override { return size_; }
    Vec2 PivotScreenPosition() const override { return pivot_; }
    // The scale of the nearest node, this one or an ancestor, that is a UI root.
    std::optional<float> EnclosingRootScale() const override;

    void SetSize(Vec2 size) { size_ = size; }
    void SetPivotScreenPosition(Vec2 pivot) { pivot_ = pivot; }

  private:
    const Node& node_;
    Vec2 size_;
    Vec2 pivot_;
};

}  // namespace store::desktop
