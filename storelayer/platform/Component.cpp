/*
 * Keeps a component's operations in a map by name and hands delayed calls and tasks to the runtime
 * given by Attach; before Attach, those calls and Node throw std::logic_error.
 */
#include "storelayer/platform/Component.h"

#include <stdexcept>
#include <utility>

namespace store {

bool Component::CallNamed(std::string_view name) {
    // The map's std::less<> lets find compare the string_view directly, with no temporary string.
    auto it = operations_.find(name);
    if (it == operations_.end()) return false;
    it->second();
    return true;
}

UINode& Component::Node() const {
    if (node_ == nullptr) throw std::logic_error("component is not attached to a node");
    return *node_;
}

void Component::DefineOperation(std::string name, std::function<void()> operation) {
    // Defining a name again replaces its earlier operation.
    operations_[std::move(name)] = std::move(operation);
}

void Component::Invoke(std::string_view operation, double seconds) {
    Runtime().Invoke(*this, operation, seconds);
}

void Component::CancelInvoke(std::string_view operation) {
    Runtime().CancelInvoke(*this, operation);
}

void Component::StartTask(StepTask task) {
    Runtime().StartTask(*this, std::move(task));
}

ComponentRuntime& Component::Runtime() const {
    if (runtime_ == nullptr) throw std::logic_error("component is not attached to a runtime");
    return *runtime_;
}

}  // namespace store
