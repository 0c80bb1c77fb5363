#pragma once

#include <cstdint>

namespace store {

// 100-nanosecond ticks per millisecond, and the tick count of the Unix epoch counted from
// 0001-01-01 00:00:00 UTC.
inline constexpr std::int64_t kTicksPerMillisecond = 10'000;
inline constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

class IClock {
  public:
    virtual ~IClock() = default;
    // Current UTC time as 100-nanosecond ticks since 0001-01-01 00:00:00 UTC.
    virtual std::int64_t UtcNowTicks() const = 0;
};

}  // namespace store
