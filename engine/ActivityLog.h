#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ActivityReportFile.h"
#include "engine/LogEntry.h"
#include "engine/Published.h"
#include "platform/time/BackgroundQueue.h"
#include "platform/time/Clock.h"
#include "platform/time/MainQueue.h"

namespace qivra {

// The user-visible history of what the engine did, newest entry first, kept
// in memory and mirrored whole into "ActivityReport.json" beside the data
// document after every change, by a worker (ActivityReportFile). Entries
// older than the retention setting are dropped when the log is loaded, when
// an entry is added and when the setting changes. All changes happen on the
// main queue; adding an entry costs the main thread the same however long
// the log is.
class ActivityLog {
public:
    static constexpr const char* fileName = "ActivityReport.json";

    struct Dependencies {
        platform::MainQueue& mainQueue;
        platform::BackgroundQueue& workers;
        const platform::Clock& clock;
        // The active data folder, asked at every write (on the writer's worker).
        std::function<std::filesystem::path()> folder;
        // The retention in calendar days (below 1 keeps everything).
        std::function<int()> retentionDays;
    };

    ActivityLog(Dependencies dependencies, const Signal<>& objectWillChange);
    ActivityLog(const ActivityLog&) = delete;
    ActivityLog& operator=(const ActivityLog&) = delete;

    // Reads the file and applies retention; rewrites the file only when that
    // removed entries. A file that cannot be read or decoded gives an empty
    // log and is left untouched until the next entry replaces it.
    void load();

    // Makes the entry now, on the calling thread, and queues its insertion
    // on the main queue: put first, retention applied, file write queued;
    // `afterWrite` (when given) runs on the main queue once the file holds
    // the entry. Dropped when the log is gone by then.
    void append(std::string shortcutName, std::string message, bool isError,
                std::function<void()> afterWrite = {});

    // Applies retention now on the main thread (queued when called
    // elsewhere); writes the file only when entries went.
    void applyRetention();

    // The published entries (`executionLog`), newest first.
    Published<std::vector<LogEntry>>& entries() { return entries_; }
    const std::vector<LogEntry>& value() const { return entries_.value(); }
    std::filesystem::path fileURL() const { return dependencies_.folder() / fileName; }

private:
    void insert(LogEntry entry, std::function<void()> afterWrite);
    // The entries the retention rule keeps, when it removes any.
    std::optional<std::vector<LogEntry>> pruned() const;
    void setPruned(std::vector<LogEntry> kept);

    Dependencies dependencies_;
    Published<std::vector<LogEntry>> entries_;
    // The earliest start of day among the entries: while the retention
    // cutoff is not past it, no entry can go and the list is not scanned.
    std::optional<platform::TimePoint> oldestDayStart_;
    ActivityReportFile file_;
    // Queued work holds this weakly and does nothing once the log is gone.
    std::shared_ptr<ActivityLog*> self_;
};

}  // namespace qivra
