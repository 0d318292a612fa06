#pragma once

#include <deque>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/random/Uuid.h"
#include "platform/time/Clock.h"

namespace qivra {

// One entry of the activity log: a shortcut run, a failure, an engine start
// or stop, a change of the keyboard-monitoring state.
struct LogEntry {
    platform::Uuid id;
    platform::TimePoint date;
    std::string shortcutName;  // the shortcut's name, or a source label such as "Engine"
    std::string message;
    bool isError = false;

    bool operator==(const LogEntry&) const = default;
};

// The activity log's entries, newest first.
using LogEntries = std::deque<LogEntry>;

// Dates are written as seconds since 2001-01-01 00:00:00 UTC. Keys in the order id, date,
// shortcutName, message, isError.
void to_json(nlohmann::ordered_json& json, const LogEntry& entry);
// All five keys are required and must have their exact types; any order.
void from_json(const nlohmann::json& json, LogEntry& entry);

}  // namespace qivra
