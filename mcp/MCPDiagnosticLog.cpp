#include "mcp/MCPDiagnosticLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace qivra::mcp {

MCPDiagnosticLog::MCPDiagnosticLog(const platform::Clock& clock, int fd, std::size_t capacityBytes)
    : clock_(clock), writer_("qivra.mcp.stderr", fd, capacityBytes) {}

std::string MCPDiagnosticLog::timestamp(platform::TimePoint time) {
    using namespace std::chrono;
    const std::time_t seconds =
        system_clock::to_time_t(time_point_cast<system_clock::duration>(time));
    auto millis = duration_cast<milliseconds>(time.time_since_epoch()).count() % 1000;
    if (millis < 0) millis += 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::snprintf(text, sizeof text, "[%02d:%02d:%02d.%03d] ", local.tm_hour, local.tm_min,
                  local.tm_sec, static_cast<int>(millis));
    return text;
}

void MCPDiagnosticLog::logDiagnostic(std::string_view message) {
    std::string line = timestamp(clock_.now());
    // One call, one line: breaks inside a message (say, in a tool name a
    // client sent) are written as escapes.
    for (char c : message) {
        if (c == '\n')
            line += "\\n";
        else if (c == '\r')
            line += "\\r";
        else
            line += c;
    }
    line.push_back('\n');
    std::string text;
    const auto lost = unreported_.exchange(0);
    if (lost > 0) {
        // The note carries the time of the line that follows it.
        text = line.substr(0, line.find(']') + 2) + "(" + std::to_string(lost) +
               " diagnostic lines dropped: standard error was not being read)\n";
    }
    text += line;
    if (!writer_.write(std::move(text))) {
        ++dropped_;
        unreported_ += lost + 1;
    }
}

bool MCPDiagnosticLog::flush(platform::Duration limit) {
    return writer_.drain(limit);
}

}  // namespace qivra::mcp
