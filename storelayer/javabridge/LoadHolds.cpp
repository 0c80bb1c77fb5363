/*
 * Counts loads under a mutex and keeps one reference to the owner from the first load until the
 * count returns to zero or a new round starts.
 */
#include "storelayer/javabridge/LoadHolds.h"

#include <utility>

namespace store {

LoadHolds::Ticket LoadHolds::Begin(std::shared_ptr<const void> owner) {
    const std::lock_guard lock(mutex_);
    if (!owner_) owner_ = std::move(owner);
    ++loads_;
    return round_;
}

void LoadHolds::End(Ticket ticket) noexcept {
    std::shared_ptr<const void> last;  // the owner may go with it: outside the lock
    const std::lock_guard lock(mutex_);
    // After a first ReleaseAll, a late End(0) meets round_ 1 and leaves newer loads counted.
    if (ticket != round_ || loads_ == 0) return;
    if (--loads_ == 0) last = std::move(owner_);
}

void LoadHolds::ReleaseAll() noexcept {
    std::shared_ptr<const void> last;
    const std::lock_guard lock(mutex_);
    ++round_;
    loads_ = 0;
    last = std::move(owner_);
}

}  // namespace store
