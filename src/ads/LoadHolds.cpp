#include "storelayer/ads/LoadHolds.h"

namespace store {

std::shared_ptr<LoadHolds::Hold> LoadHolds::Add(std::shared_ptr<const void> unit) {
    auto hold = std::make_shared<Hold>(std::move(unit));
    const std::lock_guard lock(mutex_);
    std::erase_if(holds_, [](const std::weak_ptr<Hold>& held) { return held.expired(); });
    holds_.push_back(hold);
    return hold;
}

void LoadHolds::ReleaseAll() {
    std::vector<std::weak_ptr<Hold>> held;
    {
        const std::lock_guard lock(mutex_);
        held.swap(holds_);
    }
    for (const auto& claim : held)
        if (auto hold = claim.lock()) hold->Release();
}

}  // namespace store
