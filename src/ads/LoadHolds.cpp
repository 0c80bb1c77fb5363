/*
 * Tracks loads by weak reference, so that recording a load never prolongs it.
 */
#include "storelayer/ads/LoadHolds.h"

namespace store {

void LoadHolds::Add(const std::shared_ptr<AdListener>& listener) {
    const std::lock_guard lock(mutex_);
    // Keeps finished loads from piling up.
    std::erase_if(loads_, [](const std::weak_ptr<AdListener>& load) { return load.expired(); });
    loads_.push_back(listener);
}

void LoadHolds::ReleaseAll() {
    std::vector<std::weak_ptr<AdListener>> loads;
    {
        const std::lock_guard lock(mutex_);
        // Releasing may destroy a unit, so it happens after the mutex is free.
        loads.swap(loads_);
    }
    for (const auto& load : loads)
        if (auto listener = load.lock()) listener->ReleaseLoad();
}

}  // namespace store
