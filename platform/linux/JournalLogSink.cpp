#include "platform/linux/JournalLogSink.h"

#include <syslog.h>
#include <systemd/sd-journal.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

namespace qivra::platform {

namespace {

// Where libsystemd sends journal entries.
constexpr const char* journalSocket = "/run/systemd/journal/socket";

int syslogLevel(LogPriority priority) {
    switch (priority) {
        case LogPriority::Error:
            return LOG_ERR;
        case LogPriority::Warning:
            return LOG_WARNING;
        case LogPriority::Notice:
            return LOG_NOTICE;
        case LogPriority::Info:
            return LOG_INFO;
    }
    return LOG_WARNING;
}

}  // namespace

void JournalLogSink::write(LogPriority priority, std::string_view line) {
    // libsystemd drops a line silently when no journal listens.
    if (::access(journalSocket, F_OK) != 0) return fallback_.write(priority, line);
    // The line is an argument of the format, never the format itself.
    const int length = static_cast<int>(std::min<std::size_t>(line.size(), INT_MAX));
    if (sd_journal_send("MESSAGE=%.*s", length, line.data(), "PRIORITY=%i", syslogLevel(priority),
                        "SYSLOG_IDENTIFIER=%s", identifier_.c_str(), nullptr) < 0)
        fallback_.write(priority, line);
}

}  // namespace qivra::platform
