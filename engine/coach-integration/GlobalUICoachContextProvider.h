#pragma once

#include <functional>
#include <optional>
#include <string>

#include "coach/core/CoachContextProvider.h"
#include "engine/coach-integration/CoachMCPClient.h"
#include "engine/coach-integration/GlobalUIObservation.h"
#include "engine/coach-integration/MacGuidePermissionStatus.h"
#include "engine/coach-integration/MacGuideRequest.h"

namespace qivra {

// The coach's provider for the Zov Eziva across applications: it tells the
// model which permissions the guide has and which element the user points
// at in any application, and answers the Zov Eziva's fixed requests on the
// spot (explain, permissions, verbal guide and speech input set-up, click
// the pointed control, hand the trace on as a shortcut draft). Every answer
// is computed afresh from the hooks. Main thread only: the hooks read the
// observation centre there, and the click runs synchronously.
class GlobalUICoachContextProvider final : public tovira::CoachContextProvider,
                                           public tovira::CoachLocalActionHandler {
public:
    struct Hooks {
        std::function<std::optional<GlobalUIObservation>()> observationProvider;
        std::function<bool()> accessibilityProvider;
        std::function<bool()> screenRecordingProvider;
        std::function<MacGuidePermissionStatus()> macGuideStatusProvider;
    };

    // `client` clicks the pointed control; its trace is the one handed on.
    GlobalUICoachContextProvider(Hooks hooks, CoachMCPClient& client)
        : hooks_(std::move(hooks)), client_(client) {}

    // --- CoachContextProvider ---
    std::string configurationSummary() override;
    std::string manualText() override;
    std::optional<std::string> shortcutInfo(const std::string& name) override;
    std::string recentActivity(int limit) override;
    // --- CoachLocalActionHandler ---
    std::optional<tovira::CoachLocalActionResult> handleLocalActionRequest(
        const std::string& request) override;

    // --- the responders ---
    static tovira::CoachLocalActionResult accessibilityNeededResult();
    tovira::CoachLocalActionResult explainPointedControlResult();
    tovira::CoachLocalActionResult screenRecordingResult();
    tovira::CoachLocalActionResult verbalGuideSetupResult();
    tovira::CoachLocalActionResult speechInputSetupResult();
    tovira::CoachLocalActionResult clickPointedControlResult();
    tovira::CoachLocalActionResult guideTraceResult();

private:
    Hooks hooks_;
    CoachMCPClient& client_;
};

}  // namespace qivra
