#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "storelayer/platform/Log.h"
#include "storelayer/platform/Text.h"
#include "storelayer/platform/UINode.h"
#include "storelayer/platform/UIRect.h"

namespace store {

// A component field's reference to a node of a screen, or to a part the node carries (its
// rectangle, text, input or rich text). Screens come and go while some components live on
// (the SDK manager survives every screen change), so a plain pointer into a replaced screen
// would dangle. A NodeRef watches the node's life token instead: once the runtime has
// destroyed the node, the reference reads as gone and hands out nothing.
//
// Three states: unset (never bound), live, and gone. Main loop thread only, like the nodes.
template <class Part>
class NodeRef {
  public:
    NodeRef() = default;
    // A reference to `part`, carried by `node`; a null part makes an unset reference.
    NodeRef(UINode& node, Part* part) {
        if (part == nullptr) return;
        part_ = part;
        life_ = node.LifeToken();
        nodeName_ = node.Name();
    }

    bool IsSet() const { return part_ != nullptr; }
    // Bound once, and the node has been destroyed since.
    bool IsGone() const { return part_ != nullptr && life_.expired(); }
    // The part while its node lives; null when unset or gone.
    Part* Get() const { return IsGone() ? nullptr : part_; }
    // The node's name when the reference was bound; kept for messages about a gone node.
    const std::string& NodeName() const { return nodeName_; }

  private:
    Part* part_ = nullptr;
    std::weak_ptr<const void> life_;
    std::string nodeName_;
};

// A reference to the node itself.
class NodeHandle : public NodeRef<UINode> {
  public:
    NodeHandle() = default;
    explicit NodeHandle(UINode& node) : NodeRef<UINode>(node, &node) {}
};

using RectHandle = NodeRef<UIRect>;
using TextHandle = NodeRef<TextDisplay>;
using InputHandle = NodeRef<TextInput>;
using RichTextHandle = NodeRef<RichText>;

// For an operation about to use `ref`: true, after one error line naming `field` (for example
// "VivoSDKManager.loadingTxt"), when the node is gone. The caller then skips what needed it.
template <class Part>
bool ReportIfGone(const NodeRef<Part>& ref, std::string_view field) {
    if (!ref.IsGone()) return false;
    LogError(std::string(field) + ": the node \"" + ref.NodeName() +
             "\" is gone (destroyed with its screen); nothing done with it");
    return true;
}

}  // namespace store
