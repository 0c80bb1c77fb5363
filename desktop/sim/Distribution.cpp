#include "desktop/sim/Distribution.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace store::desktop::sim {
namespace {

double Rank(const std::vector<double>& sorted, double percent) {
    // The smallest value with at least `percent` of the values at or below it.
    const auto rank =
        static_cast<std::size_t>(std::ceil(percent / 100.0 * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

Distribution Distribute(std::vector<double> values) {
    Distribution d;
    if (values.empty()) return d;
    std::sort(values.begin(), values.end());
    d.mean =
        std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
    d.min = values.front();
    d.p5 = Rank(values, 5);
    d.p50 = Rank(values, 50);
    d.p95 = Rank(values, 95);
    d.max = values.back();
    return d;
}

}  // namespace store::desktop::sim
