#include "mcp/MCPChildProcesses.h"

#include <signal.h>
#include <unistd.h>

namespace qivra::mcp {

bool MCPChildProcesses::add(pid_t processGroup) {
    if (processGroup <= 1 || processGroup == getpgrp()) return false;
    std::lock_guard lock(mutex_);
    groups_.insert(processGroup);
    return true;
}

void MCPChildProcesses::remove(pid_t processGroup) {
    std::lock_guard lock(mutex_);
    groups_.erase(processGroup);
}

bool MCPChildProcesses::contains(pid_t processGroup) const {
    std::lock_guard lock(mutex_);
    return groups_.contains(processGroup);
}

void MCPChildProcesses::terminateAll(platform::Sleeper& sleeper) {
    std::set<pid_t> groups;
    {
        std::lock_guard lock(mutex_);
        groups.swap(groups_);
    }
    if (groups.empty()) return;
    for (pid_t group : groups)
        killpg(group, SIGTERM);
    sleeper.sleepFor(terminationGrace);
    for (pid_t group : groups)
        killpg(group, SIGKILL);
}

}  // namespace qivra::mcp
