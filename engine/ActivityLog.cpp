#include "engine/ActivityLog.h"

#include "engine/ReportRetention.h"
#include "models/json/Coding.h"
#include "platform/files/AtomicFile.h"

namespace qivra {

namespace {

std::optional<platform::TimePoint> oldestDayStart(const std::vector<LogEntry>& entries) {
    std::optional<platform::TimePoint> oldest;
    for (const auto& entry : entries) {
        const auto dayStart = localDayStart(entry.date);
        if (dayStart && (!oldest || *dayStart < *oldest)) oldest = dayStart;
    }
    return oldest;
}

}  // namespace

ActivityLog::ActivityLog(Dependencies dependencies, const Signal<>& objectWillChange)
    : dependencies_(std::move(dependencies)),
      entries_(objectWillChange),
      file_(dependencies_.workers, dependencies_.mainQueue,
            [folder = dependencies_.folder] { return folder() / fileName; }),
      self_(std::make_shared<ActivityLog*>(this)) {}

void ActivityLog::load() {
    std::vector<LogEntry> loaded;
    if (const auto bytes = platform::readWholeFile(fileURL())) {
        try {
            loaded = coding::decodeValue<std::vector<LogEntry>>(Json::parse(*bytes));
        } catch (const std::exception&) {
            loaded.clear();  // one bad entry empties the log; the file stays as it is
        }
    }
    const std::size_t before = loaded.size();
    entries_.set(applyReportRetention(std::move(loaded), dependencies_.retentionDays(),
                                      dependencies_.clock.now()));
    oldestDayStart_ = oldestDayStart(entries_.value());
    if (entries_->size() < before)
        file_.replace(entries_.value());
    else
        file_.adopt(entries_.value());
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
    const auto dayStart = localDayStart(entry.date);
    if (dayStart && (!oldestDayStart_ || *dayStart < *oldestDayStart_)) oldestDayStart_ = dayStart;
    entries_.edit(
        [&](std::vector<LogEntry>& list) { list.insert(list.begin(), std::move(entry)); });
    if (auto kept = pruned()) {
        setPruned(std::move(*kept));
        file_.replace(entries_.value(), std::move(afterWrite));
    } else {
        entries_.edit([](std::vector<LogEntry>&) {});  // the rule's result, assigned as it is
        file_.prepend(entries_->front(), std::move(afterWrite));
    }
}

std::optional<std::vector<LogEntry>> ActivityLog::pruned() const {
    const int days = dependencies_.retentionDays();
    const auto now = dependencies_.clock.now();
    const auto cutoff = retentionCutoff(days, now);
    // Every entry's day starts at or after the oldest one's: nothing to remove.
    if (!cutoff || !oldestDayStart_ || *oldestDayStart_ >= *cutoff) return std::nullopt;
    auto kept = applyReportRetention(entries_.value(), days, now);
    if (kept.size() == entries_->size()) return std::nullopt;
    return kept;
}

void ActivityLog::setPruned(std::vector<LogEntry> kept) {
    entries_.set(std::move(kept));
    oldestDayStart_ = oldestDayStart(entries_.value());
}

void ActivityLog::applyRetention() {
    std::weak_ptr<ActivityLog*> weak = self_;
    auto body = [weak] {
        auto self = weak.lock();
        if (!self) return;
        ActivityLog& log = **self;
        auto kept = log.pruned();
        if (!kept) return;
        log.setPruned(std::move(*kept));
        log.file_.replace(log.entries_.value());
    };
    dependencies_.mainQueue.runOnMain(body);
}

}  // namespace qivra
