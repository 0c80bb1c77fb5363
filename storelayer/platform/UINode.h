#pragma once

#include <memory>
#include <string>

namespace store {

class UIRect;
class TextDisplay;
class TextInput;
class RichText;

// A node of a screen. Owned by the host's runtime; components and screen data refer to it.
// Main loop thread only.
class UINode {
  public:
    virtual ~UINode() = default;
    virtual const std::string& Name() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Shown, and every ancestor shown too.
    virtual bool IsActive() const = 0;
    // The node and everything under it survive later screen changes.
    virtual void KeepAcrossScreens() = 0;
    // Removed with its components at the end of the current frame.
    virtual void DestroyAtEndOfFrame() = 0;
    // Expires when the node is destroyed; NodeRef watches it to tell a gone node.
    virtual std::weak_ptr<const void> LifeToken() const = 0;

    // What the node carries; null when it carries none.
    virtual UIRect* Rect() = 0;
    virtual TextDisplay* Text() = 0;
    virtual TextInput* Input() = 0;
    virtual RichText* Rich() = 0;
};

}  // namespace store
