#pragma once

#include <chrono>

#include "platform/time/Clock.h"
#include "platform/time/MonotonicClock.h"

namespace qivra::testing {

// A loop's virtual time as monotonic time, so intervals measured on it move
// with the loop.
class LoopMonotonicClock final : public platform::MonotonicClock {
public:
    explicit LoopMonotonicClock(const platform::Clock& clock)
        : clock_(clock), start_(clock.now()) {}
    platform::MonotonicTime now() const override {
        return platform::MonotonicTime{} +
               std::chrono::duration_cast<std::chrono::steady_clock::duration>(clock_.now() -
                                                                               start_);
    }

private:
    const platform::Clock& clock_;
    platform::TimePoint start_;
};

}  // namespace qivra::testing
