#pragma once

#include <sys/types.h>

#include <map>
#include <mutex>

#include "platform/process/ProcessGroups.h"
#include "platform/time/Sleeper.h"

namespace qivra::mcp {

// The process groups of the children the server started (shells, sessions,
// speech). Tools add a group when they start one and remove it when they have
// reaped it (the process runner does both when handed this list); when
// standard input ends the server ends every group still listed, and every
// process of a listed terminal session, so no child outlives the client's
// session.
class MCPChildProcesses final : public platform::ProcessGroups {
public:
    // How long children get to exit after SIGTERM before SIGKILL.
    static constexpr platform::Duration terminationGrace = platform::seconds(0.5);

    // Groups that are not a child's own (0, 1, negative, ours) are refused:
    // signalling them would reach far more than one child.
    bool add(pid_t processGroup, bool leadsSession = false);
    void remove(pid_t processGroup);
    void started(pid_t processGroup, bool leadsSession) override {
        add(processGroup, leadsSession);
    }
    void reaped(pid_t processGroup) override { remove(processGroup); }
    bool contains(pid_t processGroup) const;

    // SIGTERM to every listed group (and session), then, after the grace
    // period (when there were any), SIGKILL; the list is empty afterwards.
    void terminateAll(platform::Sleeper& sleeper);

private:
    mutable std::mutex mutex_;
    std::map<pid_t, bool> groups_;  // group -> leads a session
};

}  // namespace qivra::mcp
