#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "storelayer/javabridge/AdListeners.h"

namespace store {

// The unit's loads in flight. A load's listener holds the unit (AdListener::HoldLoad) until
// one of the load's ending events (failure, close, skip, time-over) has been handled, or
// DestroyAD drops the unit's loads, or Java lets go of the listener. So a ready event can
// still show the ad on the unit that loaded it after the manager replaced that unit, and no
// cycle through the unit's Java bridge object (which holds the listener) outlives the load.
// Safe from any thread.
class LoadHolds {
  public:
    // Records a load whose `listener` holds the unit.
    void Add(const std::shared_ptr<AdListener>& listener);
    // Releases the hold of every load recorded so far.
    void ReleaseAll();

  private:
    std::mutex mutex_;
    std::vector<std::weak_ptr<AdListener>> loads_;
};

}  // namespace store
