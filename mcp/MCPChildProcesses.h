#pragma once

#include <sys/types.h>

#include <mutex>
#include <set>

#include "platform/time/Sleeper.h"

namespace qivra::mcp {

// The process groups of the children the server started (shells, sessions,
// speech). Tools add a group when they start one and remove it when they have
// reaped it; when standard input ends the server ends every group still
// listed, so no child outlives the client's session.
class MCPChildProcesses {
public:
    // How long children get to exit after SIGTERM before SIGKILL.
    static constexpr platform::Duration terminationGrace = platform::seconds(0.5);

    // Groups that are not a child's own (0, 1, negative, ours) are refused:
    // signalling them would reach far more than one child.
    bool add(pid_t processGroup);
    void remove(pid_t processGroup);
    bool contains(pid_t processGroup) const;

    // SIGTERM to every listed group, then, after the grace period (when there
    // were any), SIGKILL; the list is empty afterwards.
    void terminateAll(platform::Sleeper& sleeper);

private:
    mutable std::mutex mutex_;
    std::set<pid_t> groups_;
};

}  // namespace qivra::mcp
