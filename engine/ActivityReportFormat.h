#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/LogEntry.h"

namespace qivra {

// What the activity log file holds, read entry by entry: an entry that does
// not decode is skipped and counted, and a file cut short or damaged in the
// middle still gives every entry that can be read. The file is a JSON array
// with one entry per line, oldest first, so that a run is appended before the
// closing bracket; a file written by earlier versions, newest first on one
// line, reads the same.
struct ActivityReportContent {
    LogEntries entries;        // newest first
    std::size_t skipped = 0;   // entries (or damaged stretches) that did not decode
    bool damaged = false;      // not a whole JSON array: cannot be appended to
    bool newestFirst = false;  // in the earlier versions' order: rewritten before appending

    // Whether a rewrite from `entries` would lose something the file holds.
    bool holdsUnreadable() const { return skipped > 0; }
};

ActivityReportContent readActivityReport(std::string_view bytes);

// One entry as a line of the file: compact JSON, invalid UTF-8 replaced.
std::string encodedLine(const LogEntry& entry);
// A whole file of `lines` (encoded entries, oldest first).
std::string fileOfLines(const std::vector<std::string>& lines);

// Where entries appended to a file ending in `tail` go: the offset in `tail`
// just past its last entry (or its opening bracket when it has none).
// Nothing when `tail` does not end in a closing bracket.
struct AppendPoint {
    std::size_t offset = 0;
    bool empty = false;
};
std::optional<AppendPoint> appendPoint(std::string_view tail);
// What is written at that point for `lines`: they, and the closing bracket.
std::string appendedBytes(const AppendPoint& point, const std::vector<std::string>& lines);

}  // namespace qivra
