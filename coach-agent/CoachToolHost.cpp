#include "coach-agent/CoachToolHost.h"

#include "coach-agent/CoachMCPClient.h"

namespace qivra {

CoachToolHost::CoachToolHost(Setup setup)
    : identity_(std::string(CoachMCPClient::agentName)),
      diagnostics_(setup.clock, setup.diagnosticsFd),
      audit_(setup.paths, identity_, setup.clock, ::getpid(), std::move(setup.auditWrite)),
      policy_({setup.paths, setup.steady, setup.approver, std::move(setup.warn)}),
      // The application is the bridge's own end: its shortcut tools need
      // no socket here and are not offered to the coach.
      executor_({std::move(setup.environment), setup.paths, diagnostics_, policy_, identity_,
                 audit_, setup.approver, [] { return remote::BridgeStatus::reachable; },
                 setup.sleeper, nullptr, setup.seams}) {}

}  // namespace qivra
