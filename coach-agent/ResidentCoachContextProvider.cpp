#include "coach-agent/ResidentCoachContextProvider.h"

#include "coach-agent/ProductIdentity.h"

namespace qivra {

bool ResidentCoachContextProvider::observesOtherApplication() const {
    const auto observation = observation_();
    return observation && !observesProduct(*observation, localIdentifiers_());
}

std::string ResidentCoachContextProvider::configurationSummary() {
    auto summary = qivra_.context->configurationSummary();
    if (observesOtherApplication())
        summary +=
            "\n\n--- CROSS-APP OBSERVATION ---\n\n" + global_.context->configurationSummary();
    return summary;
}

std::string ResidentCoachContextProvider::manualText() {
    return qivra_.context->manualText() + "\n\n--- CROSS-APP GUIDE ---\n\n" +
           global_.context->manualText();
}

std::optional<std::string> ResidentCoachContextProvider::shortcutInfo(const std::string& name) {
    if (auto info = qivra_.context->shortcutInfo(name)) return info;
    return global_.context->shortcutInfo(name);
}

std::string ResidentCoachContextProvider::recentActivity(int limit) {
    auto activity = qivra_.context->recentActivity(limit);
    if (observesOtherApplication())
        activity +=
            "\n\n--- LIVE CROSS-APP OBSERVATION ---\n\n" + global_.context->recentActivity(limit);
    return activity;
}

std::optional<tovira::CoachLocalActionResult>
ResidentCoachContextProvider::handleLocalActionRequest(const std::string& request) {
    const bool elsewhere = observesOtherApplication();
    auto* first = elsewhere ? global_.handler : qivra_.handler;
    auto* second = elsewhere ? qivra_.handler : global_.handler;
    if (auto answer = first->handleLocalActionRequest(request)) return answer;
    return second->handleLocalActionRequest(request);
}

}  // namespace qivra
