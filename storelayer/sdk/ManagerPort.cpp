/*
 * Serves the manager's current activity until detached, with one mutex ordering both.
 */
#include "storelayer/sdk/ManagerPort.h"

#include <stdexcept>

#include "storelayer/sdk/VivoSDKManager.h"

namespace store {

JObjectRef ManagerPort::Activity() const {
    const std::lock_guard lock(mutex_);
    if (manager_ == nullptr) throw std::logic_error(kNoOwner);
    // The returned value is built before the lock releases.
    return manager_->CurrentActivity;
}

void ManagerPort::Detach() {
    const std::lock_guard lock(mutex_);
    manager_ = nullptr;
}

}  // namespace store
