#pragma once

#include <cstdint>
#include <optional>

#include "engine/LogEntry.h"

namespace qivra {

// The entries of the last `days` calendar days (today included) in the local
// time zone stay: an entry stays when the midnight that begins its day is not
// before `now` minus `days` calendar days. Days below 1 keep all. The rule as
// one moment: an entry stays exactly when its date is not before it (the
// first midnight at or after that cutoff), so a long log is pruned by
// comparing dates, without calendar work per entry. Nothing when every entry
// stays, or when the calendar cannot say.
std::optional<platform::TimePoint> retentionThreshold(int days, platform::TimePoint now);
// Removes from `entries` those dated before `threshold` (all stay without one);
// returns how many went.
std::size_t eraseBefore(LogEntries& entries, std::optional<platform::TimePoint> threshold);

// The days the stored "days to save" setting keeps: below 1 keeps all (0);
// above 36,500 (a century) counts as 36,500, so no count overflows the
// calendar arithmetic or wraps into a short one.
inline constexpr int maxRetentionDays = 36'500;
int retentionDaysFor(std::int64_t stored);

}  // namespace qivra
