#include "coach/core/CoachJson.h"

#include <chrono>
#include <cmath>

namespace tovira {

namespace {
// 2001-01-01 00:00:00 UTC as seconds since the Unix epoch.
constexpr std::chrono::seconds referenceDateOffset{978307200};
}  // namespace

double secondsSinceReferenceDate(qivra::platform::TimePoint time) {
    return std::chrono::duration<double>(time.time_since_epoch() - referenceDateOffset).count();
}

qivra::platform::TimePoint dateFromReferenceSeconds(double seconds) {
    return qivra::platform::TimePoint(
        std::chrono::duration_cast<qivra::platform::TimePoint::duration>(
            std::chrono::duration<double>(seconds) + referenceDateOffset));
}

qivra::platform::TimePoint decodeDateField(const nlohmann::json& object, std::string_view key) {
    const double seconds = decodeField<double>(object, key);
    // Beyond ±10^10 s (±317 years) the nanosecond clock would overflow.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e10) {
        throw DecodingError("\"" + std::string(key) + "\": date out of range");
    }
    return dateFromReferenceSeconds(seconds);
}

}  // namespace tovira
