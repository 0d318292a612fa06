#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace qivra::bench {

// The median of timed rounds: the middle value, or the mean of the two
// middle ones.
inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return (values[values.size() / 2] + values[(values.size() - 1) / 2]) / 2;
}

// The wall-clock seconds `work` takes.
template <class Work>
double secondsOf(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace qivra::bench
