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

std::optional<TimePoint> localDayStart(TimePoint instant) {
    return shiftedLocal(instant, 0, true);
}

std::optional<TimePoint> retentionCutoff(int days, TimePoint now) {
    if (days < 1) return std::nullopt;
    return shiftedLocal(now, -days, false);
}

std::vector<LogEntry> applyReportRetention(std::vector<LogEntry> entries, int days, TimePoint now) {
    const auto cutoff = retentionCutoff(days, now);
    if (!cutoff) return entries;
    std::erase_if(entries, [&](const LogEntry& entry) {
        const auto dayStart = localDayStart(entry.date);
        return dayStart && *dayStart < *cutoff;
    });
    return entries;
}

}  // namespace qivra
