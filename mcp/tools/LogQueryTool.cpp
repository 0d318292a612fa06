#include "mcp/tools/LogQueryTool.h"

#include <algorithm>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <thread>

#include "mcp/Utf8Text.h"
#include "mcp/tools/LogPredicate.h"
#include "platform/text/RegularExpression.h"
#include "platform/text/Utf8.h"

namespace qivra::mcp {

namespace {

constexpr std::size_t messageCharacters = 2000;

// The first `count` code points of valid UTF-8 `text`.
std::string firstCharacters(const std::string& text, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t seen = 0; at < text.size() && seen < count; ++seen) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            ++at;
    }
    return text.substr(0, at);
}

}  // namespace

std::string logTimestamp(platform::TimePoint date) {
    const std::time_t seconds =
        std::chrono::duration_cast<std::chrono::seconds>(date.time_since_epoch()).count();
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

ToolResult LogQueryTool::queryLog(const ToolArguments& arguments) {
    const double window = std::clamp(doubleArgument("last_s", arguments).value_or(60), 1.0, 3600.0);
    const auto limit = static_cast<std::size_t>(
        std::clamp<std::int64_t>(intArgument("limit", arguments).value_or(100), 1, 500));
    const auto process = stringArgument("process", arguments);
    const auto subsystem = stringArgument("subsystem", arguments);
    const auto text = stringArgument("predicate", arguments);

    std::optional<LogPredicate> predicate;
    platform::LogMatch match;
    if (text && !text->empty()) {
        auto parsed = LogPredicate::parse(*text);
        if (auto* message = std::get_if<std::string>(&parsed))
            return toolErrorResult("Invalid predicate: " + *message, "INVALID_ARGS");
        predicate = std::get<LogPredicate>(std::move(parsed));
    } else if (process) {
        match.process = process;
        predicate = LogPredicate::equals("process", *process);
        if (subsystem) {
            match.subsystem = subsystem;
            predicate =
                LogPredicate::both(*predicate, LogPredicate::equals("subsystem", *subsystem));
        }
    } else if (subsystem) {
        match.subsystem = subsystem;
        predicate = LogPredicate::equals("subsystem", *subsystem);
    }

    // A pattern that backtracks without end is cut off with the query.
    std::stop_source timeUp;
    std::jthread watchdog([&timeUp](std::stop_token done) {
        std::mutex mutex;
        std::condition_variable_any wake;
        std::unique_lock lock(mutex);
        if (!wake.wait_for(lock, done, evaluationLimit, [] { return false; }))
            timeUp.request_stop();
    });
    nlohmann::json entries = nlohmann::json::array();
    const auto since = clock_.now() - std::chrono::duration_cast<platform::Duration>(
                                          std::chrono::duration<double>(window));
    std::optional<platform::LogStoreFailure> failure;
    try {
        failure = store_.read(since, match, [&](const platform::LogEntry& entry) {
            if (predicate && !predicate->matches(entry, timeUp.get_token())) return true;
            // Journal fields may hold any bytes: broken ones become U+FFFD.
            entries.push_back({{"ts", logTimestamp(entry.date)},
                               {"process", platform::repairedUtf8(entry.process)},
                               {"subsystem", platform::repairedUtf8(entry.subsystem)},
                               {"category", platform::repairedUtf8(entry.category)},
                               {"level", entry.level},
                               {"message", firstCharacters(platform::repairedUtf8(entry.message),
                                                           messageCharacters)}});
            return entries.size() < limit;
        });
    } catch (const platform::RegexStopped&) {
        failure = platform::LogStoreFailure{false, "the predicate took longer than " +
                                                       std::to_string(evaluationLimit.count()) +
                                                       " seconds to evaluate"};
    } catch (const platform::RegexFailed& error) {
        failure = platform::LogStoreFailure{false, error.what()};
    }
    if (failure)
        return toolErrorResult(
            (failure->atOpening ? "System journal unavailable: " : "Log query failed: ") +
                failure->message,
            "TOOL_FAILED");
    return toolJsonResult({{"entries", entries}, {"count", entries.size()}, {"last_s", window}});
}

}  // namespace qivra::mcp
