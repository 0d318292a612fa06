#pragma once

#include "platform/time/Clock.h"

namespace qivra::platform {

// Stored dates of the product's documents (activity log, coach records) are
// seconds since 2001-01-01 00:00:00 UTC, with fractions.
constexpr std::chrono::seconds referenceDateUnixSeconds{978307200};

constexpr double secondsSinceReferenceDate(TimePoint date) {
    return toSeconds(date.time_since_epoch() - referenceDateUnixSeconds);
}

constexpr TimePoint dateFromReferenceSeconds(double seconds) {
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(
        referenceDateUnixSeconds + std::chrono::duration<double>(seconds)));
}

}  // namespace qivra::platform
