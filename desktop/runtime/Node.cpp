/*
 * Implements a node's tree links, its parts made on first request and its component list, plus the
 * climb a rectangle makes to find its UI scale. Parents own children through unique_ptr, and
 * children point back with a raw parent_ that AddChild and RemoveChild keep in step. IsActive and
 * Path climb those back links on each call, so no cached answer goes stale when a node moves.
 */
#include "desktop/runtime/Node.h"

#include <algorithm>
#include <utility>

namespace store::desktop {

bool Node::IsActive() const {
    // Only this node's own flag is read, not its ancestors', so destroying a subtree needs
    // MarkDestroyed on each member.
    if (destroyed_) return false;
    for (const Node* node = this; node != nullptr; node = node->parent_) {
        if (!node->shown_) return false;
    }
    return true;
}

std::string Node::Path() const {
    std::string path = name_;
    for (const Node* node = parent_; node != nullptr; node = node->parent_) {
        path = node->name_ + "/" + path;
    }
    return path;
}

Node& Node::AddChild(std::unique_ptr<Node> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    return *children_.back();
}

std::unique_ptr<Node> Node::RemoveChild(const Node& child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const std::unique_ptr<Node>& c) { return c.get() == &child; });
    if (it == children_.end()) return nullptr;
    // Ownership is moved out before the erase, which would otherwise free the child.
    std::unique_ptr<Node> taken = std::move(*it);
    children_.erase(it);
    taken->parent_ = nullptr;
    return taken;
}

Node* Node::Child(const std::string& name) const {
    for (const auto& child : children_) {
        if (child->name_ == name) return child.get();
    }
    return nullptr;
}

RectPart& Node::AddRect() {
    // A second call returns the existing part, so references handed out earlier stay valid.
    if (!rect_) rect_ = std::make_unique<RectPart>(*this);
    return *rect_;
}

TextBox& Node::AddText() {
    if (!text_) text_ = std::make_unique<TextBox>();
    return *text_;
}

InputBox& Node::AddInput() {
    if (!input_) input_ = std::make_unique<InputBox>();
    return *input_;
}

RichTextBox& Node::AddRich() {
    if (!rich_) rich_ = std::make_unique<RichTextBox>();
    return *rich_;
}

std::vector<AttachedComponent> Node::MarkDestroyed() {
    destroyed_ = true;
    // Expires the life tokens now, even if the node itself stays in memory for a while.
    life_.reset();
    return std::exchange(components_, {});
}

void Node::AddComponent(std::shared_ptr<Component> component, std::string type) {
    components_.push_back({std::move(component), std::move(type)});
}

Component* Node::FindComponent(const std::string& type) const {
    for (const auto& attached : components_) {
        if (attached.type == type) return attached.component.get();
    }
    return nullptr;
}

std::optional<float> RectPart::EnclosingRootScale() const {
    for (const Node* node = &node_; node != nullptr; node = node->Parent()) {
        if (node->UIRootScale()) return node->UIRootScale();
    }
    return std::nullopt;
}

}  // namespace store::desktop
