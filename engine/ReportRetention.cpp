#include "engine/ReportRetention.h"

#include <algorithm>
#include <ctime>
#include <optional>

namespace qivra {

namespace {

using platform::TimePoint;

// `instant` moved by `dayOffset` calendar days in the local time zone (TZ),
// keeping its wall-clock time or going to the midnight that begins that day.
// Calendar days, not multiples of 24 hours: a daylight-saving change between
// the two still counts as one day.
std::optional<TimePoint> shiftedLocal(TimePoint instant, int dayOffset, bool toMidnight) {
    const auto whole = std::chrono::floor<std::chrono::seconds>(instant);
    const std::time_t seconds = std::chrono::system_clock::to_time_t(whole);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return std::nullopt;
    local.tm_mday += dayOffset;
    if (toMidnight) local.tm_hour = local.tm_min = local.tm_sec = 0;
    local.tm_isdst = -1;
    const std::time_t shifted = std::mktime(&local);
    if (shifted == -1) return std::nullopt;
    const auto fraction = toMidnight ? platform::Duration{} : instant - whole;
    return std::chrono::system_clock::from_time_t(shifted) + fraction;
}

}  // namespace

int retentionDaysFor(std::int64_t stored) {
    if (stored < 1) return 0;
    return static_cast<int>(std::min<std::int64_t>(stored, maxRetentionDays));
}

std::optional<TimePoint> retentionThreshold(int days, TimePoint now) {
    if (days < 1) return std::nullopt;
    const auto cutoff = shiftedLocal(now, -days, false);
    if (!cutoff) return std::nullopt;
    // An entry's day starts at a midnight; it is not before the cutoff
    // exactly when it is not before the first midnight at or after it.
    const auto dayStart = shiftedLocal(*cutoff, 0, true);
    if (!dayStart || *dayStart == *cutoff) return dayStart;
    return shiftedLocal(*cutoff, 1, true);
}

std::size_t eraseBefore(LogEntries& entries, std::optional<TimePoint> threshold) {
    if (!threshold) return 0;
    return std::erase_if(entries, [&](const LogEntry& entry) { return entry.date < *threshold; });
}

}  // namespace qivra
