#pragma once

#include <sys/types.h>

namespace qivra::platform {

// Told of every child's process group from its start until the child is
// reaped, so an owner can end what is still running when it goes away.
// `leadsSession`: the child leads a session of its own (a terminal's shell),
// whose jobs may sit in other groups of that session. Any thread.
class ProcessGroups {
public:
    virtual ~ProcessGroups() = default;
    virtual void started(pid_t processGroup, bool leadsSession) = 0;
    virtual void reaped(pid_t processGroup) = 0;
};

// Sends `signal` to every process whose session id (from /proc) is
// `session`; returns how many it reached.
int signalSession(pid_t session, int signal);
// Whether a process of the session, or of the group, has not exited yet
// (zombies that nobody reaped count as gone).
bool sessionHasProcesses(pid_t session);
bool groupHasProcesses(pid_t group);
// Whether process `pid` has exited: it is no process any more (one of
// another user, which may not be signalled, still counts as running).
bool processEnded(pid_t pid);

}  // namespace qivra::platform
