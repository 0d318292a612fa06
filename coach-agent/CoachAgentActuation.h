#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "coach-agent/CoachMCPClient.h"
#include "engine/GlobalUIObservation.h"

namespace qivra {

// Nothing observed, so nothing to click.
class CoachAgentActuationError : public std::runtime_error {
public:
    CoachAgentActuationError()
        : std::runtime_error("Point at a control first, then ask to click it.") {}
};

// Presses the control the user points at with the accessibility action of
// "click_element" (never moving the mouse), named by its title, else by
// its role and identifier, within the observed application; records the
// click in the trace. Synchronous on the caller's thread, bounded by the
// accessibility calls' own time-outs.
struct CoachAgentActuation {
    // The tool's text; throws CoachAgentActuationError or CoachMCPClientError.
    static std::string clickPointedElement(CoachMCPClient& client,
                                           const std::optional<GlobalUIObservation>& observation);
    // The arguments of "click_element" for `observation`.
    static mcp::ToolArguments clickArguments(const GlobalUIObservation& observation);
};

}  // namespace qivra
