/*
 * Records which load a listener holds and which of its events end that load. HoldLoad starts the
 * hold, EndLoadOn registers the events, and Raise asks EndsLoad whether to release once the
 * handlers have run.
 */
#include "storelayer/javabridge/AdListeners.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "storelayer/javabridge/StoreBridge.h"

namespace store {

void AdListener::HoldLoad(std::shared_ptr<LoadHolds> holds, std::shared_ptr<const void> owner) {
    // Ends any earlier hold while ticket_ and holds_ still describe it.
    ReleaseLoad();
    ticket_ = holds->Begin(std::move(owner));
    holds_ = std::move(holds);
    // Stored last, so a thread whose exchange in ReleaseLoad reads true also sees ticket_ and
    // holds_.
    holding_.store(true, std::memory_order_release);
}

void AdListener::EndLoadOn(const void* event) {
    for (auto& slot : endingEvents_) {
        const void* empty = nullptr;
        if (slot.compare_exchange_strong(empty, event, std::memory_order_acq_rel)) return;
        // The failed exchange left the slot's content in `empty`, so a repeated event takes no
        // second slot; a fifth distinct one throws.
        if (empty == event) return;
    }
    throw std::length_error("more events end a load than a listener keeps");
}

bool AdListener::EndsLoad(const void* event) const noexcept {
    for (const auto& slot : endingEvents_) {
        const void* ending = slot.load(std::memory_order_acquire);
        // Slots fill from the front and are never cleared, so the first null ends the search.
        if (ending == nullptr) return false;
        if (ending == event) return true;
    }
    return false;
}

// The interface names of the declaration are the ones the store's contract checks.
static_assert(UnifiedVivoBannerAdListener::kInterfaceName == storebridge::kBannerListener);
static_assert(UnifiedVivoInterstitialAdListener::kInterfaceName ==
              storebridge::kInterstitialListener);
static_assert(UnifiedVivoNativeExpressAdListener::kInterfaceName ==
              storebridge::kNativeExpressListener);
static_assert(UnifiedVivoRewardVideoAdListener::kInterfaceName ==
              storebridge::kRewardVideoListener);
static_assert(UnifiedVivoSplashAdListener::kInterfaceName == storebridge::kSplashListener);

}  // namespace store

// The classes' constructors and binding tables.
#include "AdListenerBindings.inc"
