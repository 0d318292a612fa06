#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/ActivityReportFile.h"
#include "engine/LogEntry.h"
#include "engine/Published.h"
#include "platform/time/BackgroundQueue.h"
#include "platform/time/Clock.h"
#include "platform/time/MainQueue.h"

namespace qivra {

// The user-visible history of what the engine did, newest entry first, kept
// in memory and in "ActivityReport.json" beside the data document
// (ActivityReportFile: each entry appended by a worker). Entries older than
// the retention setting are dropped when the log is loaded, when an entry is
// added and when the setting changes; whatever the setting, memory holds the
// newest `maxEntries`. All changes happen on the main queue; adding an entry
// costs the main thread the same however long the log is.
class ActivityLog {
public:
    static constexpr const char* fileName = "ActivityReport.json";
    static constexpr std::size_t maxEntries = 100'000;
    // A failed write is tried again after this long, or with the next entry.
    static constexpr platform::Duration retryDelay = std::chrono::seconds(30);

    struct Dependencies {
        platform::MainQueue& mainQueue;
        platform::BackgroundQueue& workers;
        const platform::Clock& clock;
        // The active data folder, asked at every write (on the writer's worker).
        std::function<std::filesystem::path()> folder;
        // The retention in calendar days (below 1 keeps everything).
        std::function<int()> retentionDays;
        // Told, on the main thread, once for each distinct reason the file
        // could not be written (again after a write works).
        std::function<void(const std::string& failure)> writeFailed = {};
    };

    ActivityLog(Dependencies dependencies, const Signal<>& objectWillChange);
    ActivityLog(const ActivityLog&) = delete;
    ActivityLog& operator=(const ActivityLog&) = delete;

    // Reads the file on a worker and applies retention; the entries appear
    // on the main queue, after any added meanwhile. Rewrites the file only
    // when that removed entries. Entries that do not decode are skipped,
    // counted and left in the file; an error entry says how many.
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
    Published<LogEntries>& entries() { return entries_; }
    const LogEntries& value() const { return entries_.value(); }
    std::filesystem::path fileURL() const { return dependencies_.folder() / fileName; }
    // How many entries of the file the last load could not read (they stay
    // in the file until a rewrite keeps it aside).
    std::size_t unreadableEntries() const { return unreadable_; }
    // Where the file went that a rewrite replaced while it held entries
    // that could not be read.
    const std::optional<std::filesystem::path>& keptAside() const { return keptAside_; }

private:
    void insert(LogEntry entry, std::function<void()> afterWrite);
    void loaded(ActivityReportFile::Loaded loaded);
    void written(const ActivityReportFile::Outcome& outcome);
    // Drops the entries the retention rule removes, when it removes any.
    bool prune();

    Dependencies dependencies_;
    Published<LogEntries> entries_;
    // The oldest date among the entries: while the retention threshold is
    // not past it, no entry can go and the list is not scanned.
    std::optional<platform::TimePoint> oldest_;
    std::size_t unreadable_ = 0;
    std::optional<std::filesystem::path> keptAside_;
    std::optional<std::string> lastFailure_;
    bool retryQueued_ = false;
    // Queued work holds this weakly and does nothing once the log is gone.
    std::shared_ptr<ActivityLog*> self_;
    ActivityReportFile file_;  // last: its worker reports to the members above
};

}  // namespace qivra
