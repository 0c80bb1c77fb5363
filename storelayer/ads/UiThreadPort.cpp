/*
 * Keeps one process-wide port in an atomic shared pointer, so that registering, looking up and
 * unregistering take no lock here.
 */
#include "storelayer/ads/UiThreadPort.h"

#include <stdexcept>
#include <utility>

#include "storelayer/platform/AtomicSharedPtr.h"

namespace store {
namespace {

AtomicSharedPtr<const UiThreadPort>& RegisteredPort() {
    static AtomicSharedPtr<const UiThreadPort> port;
    return port;
}

}  // namespace

std::shared_ptr<const UiThreadPort> UiThreadPort::Registered() {
    auto port = RegisteredPort().Load();
    if (!port) throw std::logic_error(kNoOwner);
    return port;
}

void UiThreadPort::Register(std::shared_ptr<const UiThreadPort> port) {
    RegisteredPort().Store(std::move(port));
}

void UiThreadPort::Unregister(const UiThreadPort* port) {
    auto current = RegisteredPort().Load();
    // The exchange clears the slot only while it still holds this port, so one registered
    // meanwhile by another owner stays.
    while (current && current.get() == port) {
        if (RegisteredPort().CompareExchange(current, nullptr)) return;
    }
}

}  // namespace store
