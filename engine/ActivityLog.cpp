#include "engine/ActivityLog.h"

#include <algorithm>

#include "engine/ReportRetention.h"

namespace qivra {

namespace {

std::optional<platform::TimePoint> oldestDate(const LogEntries& entries) {
    const auto oldest =
        std::min_element(entries.begin(), entries.end(),
                         [](const LogEntry& a, const LogEntry& b) { return a.date < b.date; });
    if (oldest == entries.end()) return std::nullopt;
    return oldest->date;
}

}  // namespace

ActivityLog::ActivityLog(Dependencies dependencies, const Signal<>& objectWillChange)
    : dependencies_(std::move(dependencies)),
      entries_(objectWillChange),
      self_(std::make_shared<ActivityLog*>(this)),
      file_({dependencies_.workers, dependencies_.mainQueue, dependencies_.clock,
             [folder = dependencies_.folder] { return folder() / fileName; }, maxEntries,
             [weak = std::weak_ptr<ActivityLog*>(self_)](const auto& outcome) {
                 if (const auto self = weak.lock()) (*self)->written(outcome);
             }}) {}

void ActivityLog::load() {
    const auto threshold =
        retentionThreshold(dependencies_.retentionDays(), dependencies_.clock.now());
    file_.load(threshold, [weak = std::weak_ptr<ActivityLog*>(self_)](auto result) {
        if (const auto self = weak.lock()) (*self)->loaded(std::move(result));
    });
}

void ActivityLog::loaded(ActivityReportFile::Loaded result) {
    // Entries added while the file was read are newer than all it holds.
    LogEntries merged = std::move(result.entries);
    const auto& added = entries_.value();
    for (auto entry = added.rbegin(); entry != added.rend(); ++entry)
        merged.push_front(*entry);
    if (merged.size() > maxEntries) merged.resize(maxEntries);
    oldest_ = oldestDate(merged);
    unreadable_ = result.skipped;
    entries_.set(std::move(merged));
}

void ActivityLog::append(std::string shortcutName, std::string message, bool isError,
                         std::function<void()> afterWrite) {
    LogEntry entry{platform::Uuid::random(), dependencies_.clock.now(), std::move(shortcutName),
                   std::move(message), isError};
    std::weak_ptr<ActivityLog*> weak = self_;
    dependencies_.mainQueue.post(
        [weak, entry = std::move(entry), afterWrite = std::move(afterWrite)]() mutable {
            auto self = weak.lock();
            if (!self) return;
            std::function<void()> whileAlive;
            if (afterWrite)
                whileAlive = [weak, afterWrite = std::move(afterWrite)] {
                    if (weak.lock()) afterWrite();
                };
            (*self)->insert(std::move(entry), std::move(whileAlive));
        });
}

void ActivityLog::insert(LogEntry entry, std::function<void()> afterWrite) {
    if (!oldest_ || entry.date < *oldest_) oldest_ = entry.date;
    entries_.edit([&](LogEntries& list) {
        list.push_front(entry);
        if (list.size() > maxEntries) list.pop_back();
    });
    if (!prune()) entries_.edit([](LogEntries&) {});  // the rule's result, assigned as it is
    file_.append(entry, std::move(afterWrite));
}

bool ActivityLog::prune() {
    const auto threshold =
        retentionThreshold(dependencies_.retentionDays(), dependencies_.clock.now());
    // Every entry is dated at or after the oldest one: nothing to remove.
    if (!threshold || !oldest_ || *oldest_ >= *threshold) return false;
    entries_.edit([&](LogEntries& list) { eraseBefore(list, threshold); });
    oldest_ = oldestDate(entries_.value());
    file_.pruneBefore(threshold);
    return true;
}

void ActivityLog::applyRetention() {
    auto body = [weak = std::weak_ptr<ActivityLog*>(self_)] {
        if (const auto self = weak.lock()) (*self)->prune();
    };
    dependencies_.mainQueue.runOnMain(body);
}

void ActivityLog::written(const ActivityReportFile::Outcome& outcome) {
    if (outcome.keptAside) keptAside_ = outcome.keptAside;
    if (!outcome.failure) {
        lastFailure_.reset();
        return;
    }
    if (outcome.failure != lastFailure_) {
        lastFailure_ = outcome.failure;
        if (dependencies_.writeFailed) dependencies_.writeFailed(*outcome.failure);
    }
    if (std::exchange(retryQueued_, true)) return;
    dependencies_.mainQueue.postAfter(retryDelay, [weak = std::weak_ptr<ActivityLog*>(self_)] {
        if (const auto self = weak.lock()) {
            (*self)->retryQueued_ = false;
            (*self)->file_.retry();
        }
    });
}

}  // namespace qivra
