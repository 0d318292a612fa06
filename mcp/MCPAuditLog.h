#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <chrono>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mcp/MCPAgentIdentity.h"
#include "platform/paths/AppPaths.h"
#include "platform/time/Clock.h"
#include "platform/time/TaskQueue.h"

namespace qivra::mcp {

// "2025-03-04T05:06:07.089Z": UTC with milliseconds, as the server's files
// stamp their lines.
std::string utcMilliseconds(platform::TimePoint time);

// What people are told of the audit lines: why they could not be written
// and that they are kept, or (for nothing) that they are written again.
std::string auditWriteNotice(const std::optional<std::string>& failure);

// mcp-audit.jsonl in the support folder: one compact JSON line per refused
// call and per admitted call of an actuating tool, with the argument names
// but never their values. Several server processes and the application
// append to the same file, each line with one write in append mode.
//
// `record` may be called from any thread: it forms the line at once and
// leaves the file work to the serial "qivra.mcp.audit" queue. A call is
// never delayed or failed by the log: lines that cannot be written stay
// pending (the newest keptBytes of them) and go with the next write, and
// the observer hears of each distinct cause once.
class MCPAuditLog {
public:
    // Told on the writer's thread when writing fails for a cause other than
    // the last one told (its text), and with nothing once a write works
    // again after failing.
    using WriteObserver = std::function<void(const std::optional<std::string>& failure)>;

    // Holds the lines its thread records for `log` while it lives and hands
    // them to the queue together when it ends: a tool call's lines follow
    // its answer, so waking the writer never delays the answer. Batches of
    // one thread nest; the outermost holds the lines and hands them over
    // (or handOverHeldLines takes them first).
    class Batch {
    public:
        explicit Batch(MCPAuditLog& log);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        friend class MCPAuditLog;
        MCPAuditLog& log_;
        Batch* const outer_;
        const bool outermost_;
        std::vector<std::string> lines_;  // the outermost's, under the log's pendingMutex_
    };

    // Above this size the file is moved to mcp-audit.1.jsonl before the
    // next line.
    static constexpr std::uintmax_t rotationBytes = 5'242'880;
    // Lines kept for a file that cannot be written, at most: a file's worth.
    static constexpr std::size_t keptBytes = rotationBytes;

    MCPAuditLog(const platform::AppPaths& paths, const MCPAgentIdentity& identity,
                const platform::Clock& clock, pid_t pid = ::getpid(), WriteObserver observer = {});

    void record(std::string_view tool, std::string_view decision,
                const std::optional<std::string>& code, const std::vector<std::string>& argNames);
    // For the way out, where calls still running are not waited for: queues
    // the lines their batches hold now, and every line recorded later goes
    // to the queue at once. A call answered just before keeps its line.
    void handOverHeldLines();
    // Tries the lines still pending once more and waits until the lines
    // recorded so far are written or kept, at most `limit` (lines a Batch
    // still holds are not recorded yet). Returns whether the queue finished.
    bool flush(std::chrono::nanoseconds limit = std::chrono::seconds(10));

    // The current log.
    std::filesystem::path fileURL() const;
    std::filesystem::path rotatedFileURL() const;

    // The line for a record, line feed included (invalid UTF-8 replaced).
    static std::string formatLine(platform::TimePoint time, std::string_view agent, pid_t pid,
                                  std::string_view tool, std::string_view decision,
                                  const std::optional<std::string>& code,
                                  const std::vector<std::string>& argNames);

private:
    // The outermost batch of this log among `innermost` and the batches it
    // nests in; null when none holds this log's lines.
    Batch* outermostOf(Batch* innermost) const;
    // Adds `lines` to those waiting for the writer; a single writing task
    // takes all that wait, so a writer that falls behind under load holds
    // one string, not a queued task per line, and catches up with one
    // open and one write.
    void enqueue(std::vector<std::string> lines);
    // Queues the writing task unless one is queued or nothing is pending.
    void queueWrite();
    void writePending();
    // Appends `lines`, rotating the file first when it is full, and erases
    // what was written; the cause when not all of it was.
    std::optional<std::string> append(std::string& lines) const;
    // Puts what `append` could not write back before the lines recorded
    // meanwhile, dropping the oldest whole lines beyond keptBytes.
    void keep(std::string unwritten);
    // Tells the observer when the outcome differs from the last one.
    void written(const std::optional<std::string>& failure);
    // The current log open for appending, its folder made when missing;
    // -1 with the cause in `failure` when it cannot be.
    int openForAppending(std::string& failure) const;

    const platform::AppPaths paths_;
    const MCPAgentIdentity& identity_;
    const platform::Clock& clock_;
    const pid_t pid_;
    const WriteObserver observer_;
    std::optional<std::string> lastFailure_;  // the writer's thread only
    std::mutex pendingMutex_;
    std::string pending_;          // lines no writing task has taken yet
    bool writeQueued_ = false;     // a writing task will take them
    std::vector<Batch*> holding_;  // the outermost batches open on any thread
    bool handedOver_ = false;      // batches hold no more lines
    TaskQueue queue_{"qivra.mcp.audit", 1};
};

}  // namespace qivra::mcp
