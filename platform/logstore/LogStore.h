#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/time/Clock.h"

namespace qivra::platform {

// One entry of the system log, in the vocabulary of the log query tool.
// `level`: 0 undefined, 1 debug, 2 info, 3 notice, 4 error, 5 fault.
struct LogEntry {
    TimePoint date;
    std::string process;
    std::string subsystem;
    std::string category;
    int level = 0;
    std::string message;

    bool operator==(const LogEntry&) const = default;
};

// Values a query needs exactly; a store may use them to skip entries early
// (every entry handed over is still checked by the caller).
struct LogMatch {
    std::optional<std::string> process;
    std::optional<std::string> subsystem;
};

// Why a query gave no entries: the store could not be opened, or reading
// it failed.
struct LogStoreFailure {
    bool atOpening = true;
    std::string message;
};

// The system log. Workers only: reading may take long.
class LogStore {
public:
    virtual ~LogStore() = default;
    // Hands every entry from `since` on, oldest first, to `visit` until it
    // answers false; nothing when the walk ended, else the failure.
    virtual std::optional<LogStoreFailure> read(
        TimePoint since, const LogMatch& match,
        const std::function<bool(const LogEntry&)>& visit) = 0;
};

}  // namespace qivra::platform
