#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/LogEntry.h"
#include "platform/time/BackgroundQueue.h"
#include "platform/time/MainQueue.h"
#include "platform/time/SerialQueue.h"

namespace qivra {

// The activity log's mirror on disk, written on a worker so the main thread
// never waits for the disk. The owner tells it each change of the list;
// changes that arrive while a write is under way are folded into the next
// one, so a burst of entries costs two writes, not one per entry. Each entry
// is encoded once and kept encoded, newest first: a write only joins them.
// Every change is made on the main thread; the writes happen in order.
class ActivityReportFile {
public:
    ActivityReportFile(platform::BackgroundQueue& workers, platform::MainQueue& mainQueue,
                       std::function<std::filesystem::path()> file);
    // Waits for the write under way and the ones queued.
    ~ActivityReportFile() = default;
    ActivityReportFile(const ActivityReportFile&) = delete;
    ActivityReportFile& operator=(const ActivityReportFile&) = delete;

    // The list as it is on disk already: remembered, not written.
    void adopt(const std::vector<LogEntry>& entries);
    // The whole list changed: written as given; `afterWrite` as below.
    void replace(const std::vector<LogEntry>& entries, std::function<void()> afterWrite = {});
    // One entry put first; `afterWrite` runs on the main queue once the file
    // holding it has been written (or the write has failed).
    void prepend(const LogEntry& entry, std::function<void()> afterWrite);

private:
    struct Change {
        std::vector<LogEntry> entries;
        enum class Kind { adopt, replace, prepend } kind;
    };
    void queue(Change change, std::function<void()> afterWrite);
    // On the worker: applies the changes queued so far and writes once.
    void flush();

    platform::MainQueue& mainQueue_;
    const std::function<std::filesystem::path()> file_;

    std::mutex mutex_;
    std::vector<Change> changes_;
    std::vector<std::function<void()>> afterWrite_;
    bool flushQueued_ = false;

    std::deque<std::string> encoded_;  // the worker's, newest first
    platform::SerialQueue writes_;     // last: its tasks use the members above
};

}  // namespace qivra
