#pragma once

#include <time.h>

namespace qivra::testing {

// CLOCK_MONOTONIC now, in nanoseconds: the one clock the test programs that
// stand in for an application and the benchmarks timing them both read.
inline long long monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

}  // namespace qivra::testing
