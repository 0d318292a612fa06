#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/ActivityReportFormat.h"
#include "engine/LogEntry.h"
#include "platform/time/BackgroundQueue.h"
#include "platform/time/Clock.h"
#include "platform/time/MainQueue.h"
#include "platform/time/SerialQueue.h"

namespace qivra {

// The activity log's file, read and written on a worker so the main thread
// never waits for the disk. A run is appended before the closing bracket,
// without rewriting what is there, so writing costs the same however long
// the log is. The file is rewritten only to prune it (the retention rule, or
// more than a tenth over the cap), to put a file of earlier versions into
// the appended order, or to mend a file cut short; a rewrite that would lose
// entries it could not read keeps the old file aside first. A write that
// fails keeps its entries for the next write. Changes are made on the main
// thread and written in order.
class ActivityReportFile {
public:
    struct Outcome {
        std::optional<std::string> failure;  // why the write failed; nothing when it worked
        std::optional<std::filesystem::path> keptAside;  // where the file it replaced went
    };
    struct Loaded {
        LogEntries entries;  // newest first
        std::size_t skipped = 0;
    };
    struct Dependencies {
        platform::BackgroundQueue& workers;
        platform::MainQueue& mainQueue;
        const platform::Clock& clock;
        std::function<std::filesystem::path()> file;  // asked on the worker
        std::size_t maxEntries;
        // On the main queue after every write.
        std::function<void(const Outcome&)> written;
    };

    explicit ActivityReportFile(Dependencies dependencies);
    // Waits for the write under way and the ones queued.
    ~ActivityReportFile() = default;
    ActivityReportFile(const ActivityReportFile&) = delete;
    ActivityReportFile& operator=(const ActivityReportFile&) = delete;

    // Reads the file and keeps its newest `maxEntries` entries dated from
    // `threshold` on (all dates without one), rewriting the file when that
    // dropped entries; `loaded` gets them on the main queue.
    void load(std::optional<platform::TimePoint> threshold, std::function<void(Loaded)> loaded);
    // One entry newer than all before; `afterWrite` runs on the main queue
    // once the file has been written (or the write has failed).
    void append(const LogEntry& entry, std::function<void()> afterWrite = {});
    // Drops the entries dated before `threshold`.
    void pruneBefore(std::optional<platform::TimePoint> threshold);
    // Writes what a failed write left unwritten.
    void retry();

private:
    struct Queued {
        std::vector<std::string> lines;  // encoded entries, oldest first
        bool prune = false;
        std::optional<platform::TimePoint> threshold;
        std::vector<std::function<void()>> afterWrite;
    };
    void queue(const std::function<void(Queued&)>& change);
    // On the worker from here on.
    void flush();
    // Drops from `entries` those before `threshold` and beyond the cap; how many went.
    std::size_t prune(LogEntries& entries, std::optional<platform::TimePoint> threshold) const;
    // Replaces the file with `content`'s entries and the unwritten ones after
    // them, within the cap; throws when that fails.
    Outcome rewrite(const std::filesystem::path& file, const ActivityReportContent& content);
    std::size_t overCapLimit() const { return deps_.maxEntries + deps_.maxEntries / 10; }
    void report(Outcome outcome);

    Dependencies deps_;

    std::mutex mutex_;
    Queued queued_;
    bool flushQueued_ = false;

    // The worker's: what the file holds, and what it does not hold yet.
    std::size_t onDisk_ = 0;
    bool rewriteFirst_ = false;
    bool pruneDue_ = false;
    std::optional<platform::TimePoint> threshold_;
    std::vector<std::string> unwritten_;
    platform::SerialQueue writes_;  // last: its tasks use the members above
};

}  // namespace qivra
