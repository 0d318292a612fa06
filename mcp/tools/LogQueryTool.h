#pragma once

#include "mcp/ToolResults.h"
#include "platform/logstore/LogStore.h"
#include "platform/time/Clock.h"

namespace qivra::mcp {

// query_log: the earliest entries of the last `last_s` seconds of the system
// log that match a process, a subsystem or a predicate of the caller's own
// (LogPredicate). A predicate's MATCHES patterns get a time limit for the
// whole query. Workers only.
class LogQueryTool {
public:
    static constexpr auto evaluationLimit = std::chrono::seconds(5);

    LogQueryTool(platform::LogStore& store, const platform::Clock& clock)
        : store_(store), clock_(clock) {}

    ToolResult queryLog(const ToolArguments& arguments);

private:
    platform::LogStore& store_;
    const platform::Clock& clock_;
};

// The entry's date as ISO 8601 in UTC ("2025-03-04T05:06:07Z").
std::string logTimestamp(platform::TimePoint date);

}  // namespace qivra::mcp
