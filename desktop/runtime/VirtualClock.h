#pragma once

#include <atomic>
#include <cstdint>

#include "storelayer/platform/Clock.h"

namespace store::desktop {

inline constexpr std::int64_t kTicksPerSecond = 10'000'000;

// Seconds to clock ticks, rounded to the nearest tick; negative spans count as zero.
std::int64_t SecondsToTicks(double seconds);

// The host's UTC clock. In virtual mode it starts at a fixed date and moves only when the
// frame loop advances it, so runs repeat exactly; in real-time mode it reads the system clock.
// Readable from any thread.
class VirtualClock final : public IClock {
  public:
    // 2026-03-02 08:00:00 UTC.
    static constexpr std::int64_t kStartTicks = kUnixEpochTicks + 1'772'438'400LL * kTicksPerSecond;

    explicit VirtualClock(bool realTime = false) : realTime_(realTime) {}

    std::int64_t UtcNowTicks() const override;

    bool RealTime() const { return realTime_; }
    // Virtual mode only; a real-time clock ignores it.
    void Advance(std::int64_t ticks);
    void AdvanceSeconds(double seconds) { Advance(SecondsToTicks(seconds)); }
    // Virtual seconds since the start date (real seconds since construction in real-time mode).
    double ElapsedSeconds() const;

  private:
    const bool realTime_;
    const std::int64_t createdTicks_ = SystemTicks();
    std::atomic<std::int64_t> now_{kStartTicks};

    static std::int64_t SystemTicks();
};

}  // namespace store::desktop
