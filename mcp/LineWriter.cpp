#include "mcp/LineWriter.h"

#include <limits.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "mcp/WriteAll.h"

namespace qivra::mcp {
namespace {

// Whether a write of at most PIPE_BUF bytes would not block now: a pipe with
// room for it, a socket with most of its buffer free, a file or terminal.
bool writableNow(int fd) {
    pollfd ready{fd, POLLOUT, 0};
    return ::poll(&ready, 1, 0) == 1 && (ready.revents & POLLOUT) != 0;
}

// A regular file or /dev/null (where a client sends standard error it does
// not read): writes there never wait for a reader, so no poll asks first.
bool neverWaitsForAReader(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return false;
    return S_ISREG(info.st_mode) || (S_ISCHR(info.st_mode) && info.st_rdev == makedev(1, 3));
}

}  // namespace

LineWriter::LineWriter(std::string label, int fd, std::size_t capacityBytes)
    : fd_(fd),
      alwaysWritable_(neverWaitsForAReader(fd)),
      capacityBytes_(capacityBytes),
      queue_(std::move(label), 1) {}

bool LineWriter::write(std::string line) {
    std::unique_lock state(stateMutex_);
    // Straight out only when no earlier line waits and nobody is writing.
    if (queuedLines_ == 0 && line.size() <= PIPE_BUF && fdMutex_.try_lock()) {
        std::lock_guard writing(fdMutex_, std::adopt_lock);
        if (alwaysWritable_ || writableNow(fd_)) {
            state.unlock();
            writeAll(fd_, line);
            return true;
        }
    }
    if (queuedBytes_ + line.size() > capacityBytes_) return false;
    ++queuedLines_;
    queuedBytes_ += line.size();
    // Queued under the state lock, so the queue keeps the order of decisions.
    queue_.async([this, line = std::move(line)] {
        {
            std::lock_guard writing(fdMutex_);
            writeAll(fd_, line);
        }
        std::lock_guard counters(stateMutex_);
        --queuedLines_;
        queuedBytes_ -= line.size();
    });
    return true;
}

bool LineWriter::drain(platform::Duration limit) {
    if (!queue_.sync(limit)) return false;
    std::lock_guard writing(fdMutex_);  // a direct write still under way
    return true;
}

}  // namespace qivra::mcp
