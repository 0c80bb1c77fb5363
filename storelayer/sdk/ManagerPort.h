#pragma once

#include <mutex>

#include "storelayer/ads/UiThreadPort.h"

namespace store {

class VivoSDKManager;

// The port a manager hands its ad units: its CurrentActivity, read at each request. The
// manager detaches it when it goes; the units (and the SDK threads that reach them) may keep
// the port longer and then get std::logic_error instead of a dangling manager.
class ManagerPort final : public UiThreadPort {
  public:
    explicit ManagerPort(const VivoSDKManager& manager) : manager_(&manager) {}

    JObjectRef Activity() const override;
    // From here on Activity() throws; waits for a read in progress on another thread.
    void Detach();

  private:
    mutable std::mutex mutex_;
    const VivoSDKManager* manager_;
};

}  // namespace store
