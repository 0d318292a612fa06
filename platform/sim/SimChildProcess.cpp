#include "platform/sim/SimChildProcess.h"

#include <chrono>

namespace qivra::platform {

SimChildProcess::SimChildProcess(pid_t pid, ProcessGroups* groups) : pid_(pid), groups_(groups) {
    if (groups_) groups_->started(pid_, false);
}

std::optional<ChildProcess::Exit> SimChildProcess::exit() const {
    std::lock_guard lock(mutex_);
    return exit_;
}

ChildProcess::Exit SimChildProcess::waitForExit() const {
    std::unique_lock lock(mutex_);
    ended_.wait(lock, [&] { return exit_.has_value(); });
    return *exit_;
}

bool SimChildProcess::signal(int signal) const {
    if (exit()) return false;
    if (signal != 0) end(signal);
    return true;
}

bool SimChildProcess::end(int status) const {
    {
        std::lock_guard lock(mutex_);
        if (exit_) return false;
        if (groups_) groups_->reaped(pid_);
        exit_ = Exit{status, std::chrono::steady_clock::now()};
    }
    ended_.notify_all();
    return true;
}

}  // namespace qivra::platform
