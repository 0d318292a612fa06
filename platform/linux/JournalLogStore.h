#pragma once

#include <filesystem>
#include <optional>

#include "platform/logstore/LogStore.h"

namespace qivra::platform {

// The systemd journal (sd-journal): the local journals, or the journal files
// of one folder. process is _COMM, else SYSLOG_IDENTIFIER; subsystem
// _SYSTEMD_USER_UNIT, else _SYSTEMD_UNIT; category GLIB_DOMAIN, else
// QT_CATEGORY; the level follows PRIORITY (7 debug, 6 info, 5 notice, 4 and
// 3 error, 0-2 fault, none undefined). Any thread; each read opens the
// journal afresh.
class JournalLogStore final : public LogStore {
public:
    explicit JournalLogStore(std::optional<std::filesystem::path> folder = std::nullopt)
        : folder_(std::move(folder)) {}
    std::optional<LogStoreFailure> read(TimePoint since, const LogMatch& match,
                                        const std::function<bool(const LogEntry&)>& visit) override;

private:
    std::optional<std::filesystem::path> folder_;
};

}  // namespace qivra::platform
