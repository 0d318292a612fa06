#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/LogEntry.h"
#include "engine/Published.h"
#include "platform/time/Clock.h"
#include "platform/time/MainQueue.h"

namespace qivra {

// The user-visible history of what the engine did, newest entry first, kept
// in memory and mirrored whole into "ActivityReport.json" beside the data
// document after every change. Entries older than the retention setting are
// dropped when the log is loaded, when an entry is added and when the
// setting changes. All changes happen on the main queue.
class ActivityLog {
public:
    static constexpr const char* fileName = "ActivityReport.json";

    struct Dependencies {
        platform::MainQueue& mainQueue;
        const platform::Clock& clock;
        // The active data folder, asked at every write.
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
    // on the main queue: put first, retention applied, file written, then
    // `afterWrite` (when given). Dropped when the log is gone by then.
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
    void insert(LogEntry entry);
    void write() const;

    Dependencies dependencies_;
    Published<std::vector<LogEntry>> entries_;
    // Queued work holds this weakly and does nothing once the log is gone.
    std::shared_ptr<ActivityLog*> self_;
};

}  // namespace qivra
