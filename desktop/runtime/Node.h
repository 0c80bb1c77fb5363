#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/runtime/RectPart.h"
#include "desktop/runtime/TextParts.h"
#include "storelayer/platform/Component.h"
#include "storelayer/platform/UINode.h"

namespace store::desktop {

// A component on a node, with the type name it was registered under.
struct AttachedComponent {
    std::shared_ptr<Component> component;
    std::string type;
};

// A node of the runtime's tree. It owns its children, its components and the parts it
// carries. Main loop thread only.
class Node final : public UINode {
  public:
    Node(std::uint64_t id, std::string name) : id_(id), name_(std::move(name)) {}

    const std::string& Name() const override { return name_; }
    void Show() override { shown_ = true; }
    void Hide() override { shown_ = false; }
    bool IsActive() const override;
    void KeepAcrossScreens() override { keep_ = true; }
    void DestroyAtEndOfFrame() override {
        destroyPending_ = true;
        ++destroyRequests_;
    }
    std::weak_ptr<const void> LifeToken() const override { return life_; }

    UIRect* Rect() override { return rect_.get(); }
    TextDisplay* Text() override { return text_.get(); }
    TextInput* Input() override { return input_.get(); }
    RichText* Rich() override { return rich_.get(); }

    std::uint64_t Id() const { return id_; }
    bool Shown() const { return shown_; }
    bool Kept() const { return keep_; }
    bool DestroyPending() const { return destroyPending_; }
    // How many times any node of the process was marked so far (main loop thread only): the
    // runtime looks for marked nodes only when it grew.
    static std::uint64_t DestroyRequests() { return destroyRequests_; }
    // Taken out of the tree: never active again. Its components are handed to the caller.
    std::vector<AttachedComponent> MarkDestroyed();
    bool Destroyed() const { return destroyed_; }
    // Names from the root down, joined by '/'.
    std::string Path() const;

    Node* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
    Node& AddChild(std::unique_ptr<Node> child);
    // Takes the child out of this node; null when it is not a child.
    std::unique_ptr<Node> RemoveChild(const Node& child);
    // The direct child with that name, or null.
    Node* Child(const std::string& name) const;

    // Marks the node as a UI root whose units are `scale` pixels each.
    void SetUIRoot(float scale) { rootScale_ = scale; }
    std::optional<float> UIRootScale() const { return rootScale_; }

    RectPart& AddRect();
    TextBox& AddText();
    InputBox& AddInput();
    RichTextBox& AddRich();
    RectPart* RectPartOrNull() { return rect_.get(); }
    RichTextBox* RichOrNull() { return rich_.get(); }

    const std::vector<AttachedComponent>& Components() const { return components_; }
    void AddComponent(std::shared_ptr<Component> component, std::string type);
    // The first component registered under `type`, or null.
    Component* FindComponent(const std::string& type) const;

  private:
    const std::uint64_t id_;
    const std::string name_;
    bool shown_ = true;
    bool keep_ = false;
    bool destroyPending_ = false;
    static inline std::uint64_t destroyRequests_ = 0;
    bool destroyed_ = false;
    // Dropped when the node is taken out of the tree (or freed), which expires its LifeToken.
    std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
    std::optional<float> rootScale_;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::unique_ptr<RectPart> rect_;
    std::unique_ptr<TextBox> text_;
    std::unique_ptr<InputBox> input_;
    std::unique_ptr<RichTextBox> rich_;
    std::vector<AttachedComponent> components_;
};

}  // namespace store::desktop
