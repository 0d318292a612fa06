#pragma once

#include <algorithm>
#include <vector>

namespace qivra::bench {

// The median of timed rounds: the middle value, or the mean of the two
// middle ones.
inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return (values[values.size() / 2] + values[(values.size() - 1) / 2]) / 2;
}

}  // namespace qivra::bench
