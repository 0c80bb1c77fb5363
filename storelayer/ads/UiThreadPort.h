#pragma once

#include <memory>
#include <string>

#include "storelayer/platform/java/JObjectRef.h"

namespace store {

// What an ad unit needs of the app around it: the current activity, read at the moment of
// each request, whose UI thread the unit posts its Java calls to (javabridge/UiThread.h). The SDK
// manager hands its port to the units it creates, so the units never reach up to it. A port
// may outlive its owner: once the owner is gone, Activity() throws std::logic_error, so a
// late caller on any thread fails cleanly instead of reading freed memory.
class UiThreadPort {
  public:
    virtual ~UiThreadPort() = default;

    // A new handle to the owner's current activity (none when the owner has none). Throws
    // std::logic_error (kNoOwner) once the owner is gone.
    virtual JObjectRef Activity() const = 0;

    // The port of the registered SDK manager, for units made without one. Throws
    // std::logic_error (kNoOwner) while no manager is registered.
    static std::shared_ptr<const UiThreadPort> Registered();
    static void Register(std::shared_ptr<const UiThreadPort> port);
    // Unregisters `port` if it is the registered one.
    static void Unregister(const UiThreadPort* port);

    static constexpr const char* kNoOwner = "no SDK manager has been created";
};

}  // namespace store
