#pragma once

#include <vector>

#include "engine/LogEntry.h"

namespace qivra {

// The entries of the last `days` calendar days (today included) in the local
// time zone, in their order: an entry stays when the midnight that begins its
// day is not before `now` minus `days` calendar days. Days below 1 keep all.
std::vector<LogEntry> applyReportRetention(std::vector<LogEntry> entries, int days,
                                           platform::TimePoint now);

}  // namespace qivra
