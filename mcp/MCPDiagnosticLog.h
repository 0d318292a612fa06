#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "mcp/LineWriter.h"
#include "platform/time/Clock.h"

namespace qivra::mcp {

// The server's lines for people, on standard error:
// "[HH:mm:ss.SSS] message" in local time. Callers never wait for the
// descriptor: a client that never drains standard error must not stall the
// reader, so lines go through a queue bounded in bytes and are dropped (and
// counted) when it is full. The next line written reports how many were lost.
class MCPDiagnosticLog {
public:
    static constexpr std::size_t defaultCapacityBytes = 4 * 1024 * 1024;

    MCPDiagnosticLog(const platform::Clock& clock, int fd,
                     std::size_t capacityBytes = defaultCapacityBytes);

    void logDiagnostic(std::string_view message);
    // Waits until the queued lines are written, at most `limit` (a reader
    // that never drains standard error must not keep the server alive).
    // Returns whether everything was written.
    bool flush(platform::Duration limit);
    std::uint64_t droppedLines() const { return dropped_.load(); }

    // "[HH:mm:ss.SSS] " for `time` in the local time zone.
    static std::string timestamp(platform::TimePoint time);

private:
    const platform::Clock& clock_;
    std::atomic<std::uint64_t> dropped_{0};
    std::atomic<std::uint64_t> unreported_{0};
    LineWriter writer_;
};

}  // namespace qivra::mcp
