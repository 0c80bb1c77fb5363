/*
 * Tells time in ticks of 100 ns, either from an atomic counter that Advance moves or from the
 * system clock; the mode is fixed at construction.
 */
#include "desktop/runtime/VirtualClock.h"

#include <chrono>
#include <cmath>

namespace store::desktop {

std::int64_t SecondsToTicks(double seconds) {
    // The negated comparison also catches NaN, which would otherwise reach llround.
    if (!(seconds > 0)) return 0;
    return std::llround(seconds * static_cast<double>(kTicksPerSecond));
}

std::int64_t VirtualClock::SystemTicks() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return kUnixEpochTicks +
           std::chrono::duration_cast<
               std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(since)
               .count();
}

std::int64_t VirtualClock::UtcNowTicks() const {
    return realTime_ ? SystemTicks() : now_.load(std::memory_order_acquire);
}

void VirtualClock::Advance(std::int64_t ticks) {
    if (realTime_ || ticks <= 0) return;
    now_.fetch_add(ticks, std::memory_order_acq_rel);
}

double VirtualClock::ElapsedSeconds() const {
    // Each mode counts from its own origin: 15,000,000 ticks past it give 1.5 seconds.
    std::int64_t start = realTime_ ? createdTicks_ : kStartTicks;
    return static_cast<double>(UtcNowTicks() - start) / static_cast<double>(kTicksPerSecond);
}

}  // namespace store::desktop
