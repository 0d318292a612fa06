#pragma once

#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/logstore/LogStore.h"

namespace qivra::mcp {

// A filter over log entries in the predicate language of the log query tool
// (docs/LOG_PREDICATES.md): comparisons of the key paths process, subsystem,
// category, messageType and composedMessage with quoted strings, numbers and
// lists, joined by AND, OR, NOT and parentheses. Built by parsing a caller's
// text, or from values as a tree (never by pasting values into text).
// Immutable once built: any thread may evaluate it.
class LogPredicate {
public:
    static constexpr std::size_t maximumLength = 2000;
    static constexpr int maximumDepth = 64;

    // The predicate of `text`, or why there is none.
    static std::variant<LogPredicate, std::string> parse(std::string_view text);
    // `keyPath == value`, and both of two predicates.
    static LogPredicate equals(std::string keyPath, std::string value);
    static LogPredicate both(LogPredicate left, LogPredicate right);

    // Whether `entry` matches. A MATCHES pattern whose match outruns the
    // caller's `stop` throws platform::RegexStopped.
    bool matches(const platform::LogEntry& entry, std::stop_token stop = {}) const;

    struct Node;

private:
    explicit LogPredicate(std::shared_ptr<const Node> root) : root_(std::move(root)) {}
    std::shared_ptr<const Node> root_;
};

// The messageType word of a level ("debug", "info", "default", "error",
// "fault"; "undefined" for 0).
std::string messageTypeName(int level);

}  // namespace qivra::mcp
