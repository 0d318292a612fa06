#pragma once

#include <mutex>
#include <vector>

#include "platform/logstore/LogStore.h"

namespace qivra::platform {

// A log of the entries a test adds, in date order; `fail` makes opening fail.
class SimLogStore final : public LogStore {
public:
    std::optional<LogStoreFailure> read(TimePoint since, const LogMatch& match,
                                        const std::function<bool(const LogEntry&)>& visit) override;
    void add(LogEntry entry);
    void fail(std::optional<LogStoreFailure> failure);

private:
    std::mutex mutex_;
    std::vector<LogEntry> entries_;
    std::optional<LogStoreFailure> failure_;
};

}  // namespace qivra::platform
