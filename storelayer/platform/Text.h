#pragma once

#include <string>

#include "storelayer/platform/Geometry.h"

namespace store {

class TextDisplay {
  public:
    virtual ~TextDisplay() = default;
    virtual void SetText(const std::string& text) = 0;
    virtual std::string Text() const = 0;
};

class TextInput {
  public:
    virtual ~TextInput() = default;
    virtual void SetText(const std::string& text) = 0;
    virtual std::string Text() const = 0;
};

// A text with link markup whose links can be hit-tested.
class RichText {
  public:
    virtual ~RichText() = default;
    // Index of the link under a screen position (pixels, origin bottom-left), or -1.
    virtual int FindLinkAt(Vec2 screenPosition) const = 0;
    // The text of the link at `index`; empty for an index that names no link.
    virtual std::string LinkText(int index) const = 0;
};

}  // namespace store
