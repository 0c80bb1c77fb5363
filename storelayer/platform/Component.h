#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "storelayer/platform/Geometry.h"
#include "storelayer/platform/StepTask.h"

namespace store {

class UINode;
class Component;

// An event that screen data binds to an operation (a button's action, a link's target). An
// empty one does nothing.
using ScreenEvent = std::function<void()>;

// What the runtime does for a component: delayed named calls and stepwise tasks, on the frame
// loop's clock.
class ComponentRuntime {
  public:
    virtual ~ComponentRuntime() = default;
    virtual void Invoke(Component& component, std::string_view operation, double seconds) = 0;
    virtual void CancelInvoke(Component& component, std::string_view operation) = 0;
    virtual void StartTask(Component& component, StepTask task) = 0;
};

// Base of the screen components. The runtime attaches a component to its node, runs Create
// once, Start once when it first becomes active, and Tick every frame while active. All of
// it on the main loop thread. The runtime owns components through std::shared_ptr, so work a
// component posts to other threads can keep it alive (shared_from_this).
class Component : public std::enable_shared_from_this<Component> {
  public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void Create() {}
    virtual void Start() {}
    virtual void Tick() {}
    // A tap on the component's node, at a screen position in pixels (origin bottom-left).
    virtual void PointerClick(Vec2 /*screenPosition*/) {}

    // The runtime's side.
    void Attach(UINode& node, ComponentRuntime& runtime) {
        node_ = &node;
        runtime_ = &runtime;
    }
    // Runs the operation registered under `name`; false when there is none.
    bool CallNamed(std::string_view name);

    UINode& Node() const;

  protected:
    // Makes an operation callable by name, for Invoke and for screen data.
    void DefineOperation(std::string name, std::function<void()> operation);

    // Runs the named operation `seconds` from now, on the frame loop.
    void Invoke(std::string_view operation, double seconds);
    // Drops every pending delayed call of the named operation of this component.
    void CancelInvoke(std::string_view operation);
    void StartTask(StepTask task);

  private:
    ComponentRuntime& Runtime() const;

    UINode* node_ = nullptr;
    ComponentRuntime* runtime_ = nullptr;
    std::map<std::string, std::function<void()>, std::less<>> operations_;
};

}  // namespace store
