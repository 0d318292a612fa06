// Reads arbitrary bytes as the activity log's file. A read never crashes or
// hangs; what it reads survives the log's own writes: the whole file written
// again reads as the same entries with nothing skipped, and an entry appended
// to a file that reads whole adds exactly that entry.

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ActivityReportFormat.h"

namespace {

using namespace qivra;

bool same(const LogEntry& a, const LogEntry& b) {
    // A date goes through seconds as a double: equal to well under a microsecond.
    return a.id == b.id && a.shortcutName == b.shortcutName && a.message == b.message &&
           a.isError == b.isError &&
           std::chrono::abs(a.date - b.date) < std::chrono::microseconds(1);
}

bool sameEntries(const LogEntries& a, const LogEntries& b, std::size_t skipFirstOfB = 0) {
    if (a.size() + skipFirstOfB != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!same(a[i], b[i + skipFirstOfB])) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ActivityReportContent read = readActivityReport(bytes);

    // Rewritten as the log rewrites it: oldest first, one entry a line.
    std::vector<std::string> lines;
    for (auto entry = read.entries.rbegin(); entry != read.entries.rend(); ++entry)
        lines.push_back(encodedLine(*entry));
    const ActivityReportContent rewritten = readActivityReport(fileOfLines(lines));
    if (rewritten.skipped != 0 || rewritten.damaged || rewritten.newestFirst) std::abort();
    if (!sameEntries(read.entries, rewritten.entries)) std::abort();

    // Appended to as the log appends: only to a whole array in the appended order.
    if (read.damaged || read.newestFirst) return 0;
    const auto point = appendPoint(bytes);
    // A whole array ends in its closing bracket; an empty file is rewritten, not appended to.
    if (!point) {
        if (bytes.find_first_not_of(" \t\r\n") != std::string_view::npos) std::abort();
        return 0;
    }
    LogEntry next{*platform::Uuid::fromString("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"),
                  read.entries.empty() ? platform::TimePoint{} : read.entries.front().date, "Timer",
                  "Ran", false};
    for (const auto& entry : read.entries)
        next.date = std::max(next.date, entry.date);
    const std::string appended =
        std::string(bytes.substr(0, point->offset)) + appendedBytes(*point, {encodedLine(next)});
    const ActivityReportContent after = readActivityReport(appended);
    if (after.damaged || after.newestFirst || after.skipped != read.skipped) std::abort();
    if (after.entries.empty() || !same(after.entries.front(), next)) std::abort();
    if (!sameEntries(read.entries, after.entries, 1)) std::abort();
    return 0;
}
