#pragma once

#include <string>

#include "platform/log/SystemLog.h"

namespace qivra::platform {

// Sends system-log lines to the systemd journal with their priority and the
// program's name as SYSLOG_IDENTIFIER. A line the journal does not take (no
// journal runs) goes to standard error instead.
class JournalLogSink : public LogSink {
public:
    explicit JournalLogSink(std::string identifier) : identifier_(std::move(identifier)) {}

    void write(LogPriority priority, std::string_view line) override;

private:
    std::string identifier_;
    StandardErrorLogSink fallback_;
};

}  // namespace qivra::platform
