#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>

#include "platform/process/ProcessGroups.h"
#include "platform/process/ProcessRunner.h"

namespace qivra::platform {

// A child of the simulated backends: it runs until it is ended or first
// signalled (signal 0 only asks whether it runs), and tells `groups`, if
// any, of its start and its end. Any thread.
class SimChildProcess final : public ChildProcess {
public:
    explicit SimChildProcess(pid_t pid = 0, ProcessGroups* groups = nullptr);

    pid_t pid() const override { return pid_; }
    std::optional<Exit> exit() const override;
    Exit waitForExit() const override;
    bool signal(int signal) const override;
    // Ends it with `status`; false when it had ended already.
    bool end(int status) const;

private:
    const pid_t pid_;
    ProcessGroups* const groups_;
    mutable std::mutex mutex_;
    mutable std::condition_variable ended_;
    mutable std::optional<Exit> exit_;
};

}  // namespace qivra::platform
