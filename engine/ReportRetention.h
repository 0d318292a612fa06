#pragma once

#include <optional>
#include <vector>

#include "engine/LogEntry.h"

namespace qivra {

// The entries of the last `days` calendar days (today included) in the local
// time zone, in their order: an entry stays when the midnight that begins its
// day is not before `now` minus `days` calendar days. Days below 1 keep all.
std::vector<LogEntry> applyReportRetention(std::vector<LogEntry> entries, int days,
                                           platform::TimePoint now);

// The pieces of that rule: the midnight that begins the local day of
// `instant`, and the cutoff that day starts are compared with (nothing when
// every entry stays, or when the calendar cannot say).
std::optional<platform::TimePoint> localDayStart(platform::TimePoint instant);
std::optional<platform::TimePoint> retentionCutoff(int days, platform::TimePoint now);

}  // namespace qivra
