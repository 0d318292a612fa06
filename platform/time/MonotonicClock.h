#pragma once

#include <chrono>

namespace qivra::platform {

using MonotonicTime = std::chrono::steady_clock::time_point;

// Time that only moves forward, for measuring intervals that must not jump
// when the wall clock is set (rate windows, bursts). Injected so tests move
// it by hand.
class MonotonicClock {
public:
    virtual ~MonotonicClock() = default;
    virtual MonotonicTime now() const = 0;
};

class SteadyClock final : public MonotonicClock {
public:
    MonotonicTime now() const override { return std::chrono::steady_clock::now(); }
};

// One SteadyClock for the process, for callers (and default arguments) that
// need no other.
inline const MonotonicClock& steadyClock() {
    static const SteadyClock clock;
    return clock;
}

}  // namespace qivra::platform
