#pragma once

#include <sys/types.h>
#include <unistd.h>
#include <filesystem>
#include <optional>

#include "platform/files/FileDescriptor.h"

namespace qivra::platform {

// The one-copy-per-user lock of the application: an exclusive flock on a
// file that holds the holder's pid and a line feed. Ownership is the lock,
// never the file's existence or text, so the file is never deleted. The
// descriptor is close-on-exec: a child that outlives the application must
// not keep the next start out.
class InstanceLock {
public:
    enum class Outcome {
        held,         // this process holds the lock
        busy,         // another process holds it
        unavailable,  // the file could not be opened (unreadable folder, a symlink)
    };

    // Takes the lock on `file` (created 0600 when missing, never through a
    // symlink) and writes `pid` into it.
    static InstanceLock acquire(const std::filesystem::path& file, pid_t pid = ::getpid());

    Outcome outcome() const { return outcome_; }
    bool isHeld() const { return fd_.get() >= 0; }
    // Unlocks and closes; the file stays. Does nothing when not held.
    void release();

private:
    InstanceLock(Outcome outcome, FileDescriptor fd) : outcome_(outcome), fd_(std::move(fd)) {}
    Outcome outcome_;
    FileDescriptor fd_;
};

}  // namespace qivra::platform
