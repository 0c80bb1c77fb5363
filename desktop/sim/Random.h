#pragma once

#include <cstdint>

namespace store::desktop::sim {

// The simulator's random choices: a small generator of our own (splitmix64), so that one seed
// gives the same choices with every compiler and standard library.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

    // Uniform over the whole numbers lo..hi, both included.
    std::int64_t Between(std::int64_t lo, std::int64_t hi) {
        if (hi <= lo) return lo;
        const std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1;
        // Rejects the short top end so that every value is equally likely.
        const std::uint64_t limit = span == 0 ? 0 : ~std::uint64_t{0} - (~std::uint64_t{0} % span);
        std::uint64_t value = Next();
        while (span != 0 && value >= limit) value = Next();
        return lo + static_cast<std::int64_t>(span == 0 ? value : value % span);
    }

  private:
    std::uint64_t state_;
};

}  // namespace store::desktop::sim
