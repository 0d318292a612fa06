#include "mcp/MCPChildProcesses.h"

#include <signal.h>
#include <unistd.h>

namespace qivra::mcp {

namespace {

void signalGroup(pid_t group, bool leadsSession, int signal) {
    if (leadsSession) platform::signalSession(group, signal);
    killpg(group, signal);
}

}  // namespace

bool MCPChildProcesses::add(pid_t processGroup, bool leadsSession) {
    if (processGroup <= 1 || processGroup == getpgrp()) return false;
    std::lock_guard lock(mutex_);
    groups_[processGroup] = leadsSession;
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
    std::map<pid_t, bool> groups;
    {
        std::lock_guard lock(mutex_);
        groups.swap(groups_);
    }
    if (groups.empty()) return;
    for (const auto& [group, leadsSession] : groups)
        signalGroup(group, leadsSession, SIGTERM);
    sleeper.sleepFor(terminationGrace);
    for (const auto& [group, leadsSession] : groups)
        signalGroup(group, leadsSession, SIGKILL);
}

}  // namespace qivra::mcp
