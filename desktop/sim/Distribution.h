#pragma once

#include <vector>

namespace store::desktop::sim {

struct Distribution {
    double min = 0;
    double p5 = 0;
    double mean = 0;
    double p50 = 0;
    double p95 = 0;
    double max = 0;
};

// Nearest-rank percentiles of `values` (empty: all zero).
Distribution Distribute(std::vector<double> values);

}  // namespace store::desktop::sim
