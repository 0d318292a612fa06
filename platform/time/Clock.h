#pragma once

#include <chrono>

namespace qivra::platform {

using TimePoint = std::chrono::system_clock::time_point;
using Duration = std::chrono::nanoseconds;

// Durations in the product are given in seconds as decimals (0.4 s, 0.5 s).
constexpr Duration seconds(double value) {
    return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(value));
}

constexpr double toSeconds(Duration value) {
    return std::chrono::duration<double>(value).count();
}

// Wall-clock time. Injected everywhere "now" is read so tests can run on
// virtual time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
};

class SystemClock final : public Clock {
public:
    TimePoint now() const override { return std::chrono::system_clock::now(); }
};

}  // namespace qivra::platform
