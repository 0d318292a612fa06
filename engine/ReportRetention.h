#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/LogEntry.h"

namespace qivra {

// The entries of the last `days` calendar days (today included) in the local
// time zone, in their order: an entry stays when the midnight that begins its
// day is not before `now` minus `days` calendar days. Days below 1 keep all.
std::vector<LogEntry> applyReportRetention(std::vector<LogEntry> entries, int days,
                                           platform::TimePoint now);

// The days the stored "days to save" setting keeps: below 1 keeps all (0);
// above 36,500 (a century) counts as 36,500, so no count overflows the
// calendar arithmetic or wraps into a short one.
inline constexpr int maxRetentionDays = 36'500;
int retentionDaysFor(std::int64_t stored);

// The pieces of that rule: the midnight that begins the local day of
// `instant`, and the cutoff that day starts are compared with (nothing when
// every entry stays, or when the calendar cannot say).
std::optional<platform::TimePoint> localDayStart(platform::TimePoint instant);
std::optional<platform::TimePoint> retentionCutoff(int days, platform::TimePoint now);

}  // namespace qivra
