#pragma once

#include <cstddef>
#include <limits>
#include <mutex>
#include <string>

#include "platform/time/Clock.h"
#include "platform/time/TaskQueue.h"

namespace qivra::mcp {

// Writes whole lines to one descriptor, in call order, from any thread, and
// never makes a caller wait for the reader at the other end. A short line
// goes out at once on the caller's thread when nothing is queued and the
// descriptor can take it without blocking (saving a thread hop per message);
// every other line is queued for the writer thread. What the descriptor
// refuses (a closed pipe) is dropped.
class LineWriter {
public:
    static constexpr std::size_t unbounded = std::numeric_limits<std::size_t>::max();

    // At most `capacityBytes` wait in the queue; see write().
    LineWriter(std::string label, int fd, std::size_t capacityBytes = unbounded);
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    // `line` must end with its line break. Returns false, dropping the line,
    // when it would have to wait and the queue is full.
    bool write(std::string line);
    // Waits until every line written before has left, at most `limit`;
    // returns whether they all did.
    bool drain(platform::Duration limit = platform::Duration::max());

private:
    const int fd_;
    const bool alwaysWritable_;  // a file or /dev/null: no poll before a write
    const std::size_t capacityBytes_;
    std::mutex stateMutex_;  // the counters below, and the order of the queue
    std::size_t queuedLines_ = 0;
    std::size_t queuedBytes_ = 0;
    std::mutex fdMutex_;  // held while writing the descriptor
    TaskQueue queue_;     // last: its worker uses the members above
};

}  // namespace qivra::mcp
