#include "coach/core/CoachJson.h"

#include <chrono>
#include <cmath>

namespace tovira {

namespace {
// 2001-01-01 00:00:00 UTC as seconds since the Unix epoch.
}  // namespace

qivra::platform::TimePoint decodeDateField(const nlohmann::json& object, std::string_view key) {
    const double seconds = decodeField<double>(object, key);
    // Beyond ±10^10 s (±317 years) the nanosecond clock would overflow.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e10) {
        throw DecodingError("\"" + std::string(key) + "\": date out of range");
    }
    return dateFromReferenceSeconds(seconds);
}

}  // namespace tovira
