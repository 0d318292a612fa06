#pragma once

#include <cstdint>
#include <optional>

#include "platform/files/FileDescriptor.h"

namespace qivra::platform {

// What the kernel says a process is doing.
enum class ProcessState { running, sleeping, stopped, traced, zombie, unknown };

// The state of process `pid` from /proc: "traced" whenever a tracer is
// attached (a debugger), else the state letter of /proc/<pid>/stat (R
// running; S, D, I sleeping; T stopped; t traced; Z zombie; anything else
// unknown). Nothing when the process cannot be read. Any thread.
std::optional<ProcessState> processState(std::int32_t pid);

// One process held by a pidfd: it names that process only, so a signal
// never reaches another that later gets the same number. Any thread.
class ProcessHandle {
public:
    // Nothing when `pid` names no process now.
    static std::optional<ProcessHandle> open(std::int32_t pid);

    std::int32_t pid() const { return pid_; }
    // Whether the process has ended (also before it is reaped).
    bool hasExited() const;
    // 0 when `signal` was sent, else the errno of the failure (ESRCH once
    // the process is gone).
    int signal(int signal) const;

private:
    ProcessHandle(std::int32_t pid, FileDescriptor fd) : pid_(pid), fd_(std::move(fd)) {}

    std::int32_t pid_;
    FileDescriptor fd_;
};

}  // namespace qivra::platform
