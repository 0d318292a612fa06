#include "platform/sim/SimLogStore.h"

#include <algorithm>

namespace qivra::platform {

std::optional<LogStoreFailure> SimLogStore::read(
    TimePoint since, const LogMatch&, const std::function<bool(const LogEntry&)>& visit) {
    std::vector<LogEntry> entries;
    {
        std::lock_guard lock(mutex_);
        if (failure_) return failure_;
        entries = entries_;
    }
    for (const auto& entry : entries)
        if (entry.date >= since && !visit(entry)) break;
    return std::nullopt;
}

void SimLogStore::add(LogEntry entry) {
    std::lock_guard lock(mutex_);
    const auto at = std::upper_bound(entries_.begin(), entries_.end(), entry,
                                     [](const auto& a, const auto& b) { return a.date < b.date; });
    entries_.insert(at, std::move(entry));
}

void SimLogStore::fail(std::optional<LogStoreFailure> failure) {
    std::lock_guard lock(mutex_);
    failure_ = std::move(failure);
}

}  // namespace qivra::platform
