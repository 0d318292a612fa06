#include "coach-agent/CoachAgentActuation.h"

namespace qivra {

mcp::ToolArguments CoachAgentActuation::clickArguments(const GlobalUIObservation& observation) {
    mcp::ToolArguments arguments{{"app_name", observation.appName}};
    if (observation.title && !observation.title->empty()) {
        arguments["title"] = *observation.title;
    } else {
        arguments["role"] = observation.role;
        if (observation.identifier && !observation.identifier->empty())
            arguments["title"] = *observation.identifier;
    }
    return arguments;
}

std::string CoachAgentActuation::clickPointedElement(
    CoachMCPClient& client, const std::optional<GlobalUIObservation>& observation) {
    if (!observation) throw CoachAgentActuationError();
    auto response = client.callActuation("click_element", clickArguments(*observation));
    client.trace().record({client.clock().now(), CoachAgentTraceStep::Kind::actuation,
                           "Clicked " + observation->displayTitle(), "click_element",
                           observation->appName});
    return std::move(response.text);
}

}  // namespace qivra
