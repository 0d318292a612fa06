#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "coach-agent/CoachMCPClient.h"
#include "coach-agent/MacGuidePermissionStatus.h"
#include "coach-agent/MacGuideRequest.h"
#include "coach/core/CoachContextProvider.h"
#include "engine/GlobalUIObservation.h"
#include "platform/time/BackgroundQueue.h"
#include "platform/time/MainQueue.h"

namespace qivra {

// The coach's provider for the Zov Eziva across applications: it tells the
// model which permissions the guide has and which element the user points
// at in any application, and answers the Zov Eziva's fixed requests on the
// spot (explain, permissions, verbal guide and speech input set-up, click
// the pointed control, hand the trace on as a shortcut draft). Every answer
// is computed afresh from the hooks. Main thread only: the hooks read the
// observation centre there. The click alone runs on a worker, since the
// application clicked may hang: its answer comes back on the main thread,
// and the destructor waits for a click under way.
class GlobalUICoachContextProvider final : public tovira::CoachContextProvider,
                                           public tovira::CoachLocalActionHandler {
public:
    struct Hooks {
        std::function<std::optional<GlobalUIObservation>()> observationProvider;
        std::function<bool()> accessibilityProvider;
        std::function<bool()> screenRecordingProvider;
        std::function<MacGuidePermissionStatus()> macGuideStatusProvider;
    };

    // `client` clicks the pointed control, on one of `workers`; its trace is
    // the one handed on.
    GlobalUICoachContextProvider(Hooks hooks, CoachMCPClient& client,
                                 platform::BackgroundQueue& workers, platform::MainQueue& main)
        : hooks_(std::move(hooks)), client_(client), workers_(workers), main_(main) {}
    ~GlobalUICoachContextProvider() override;
    GlobalUICoachContextProvider(const GlobalUICoachContextProvider&) = delete;
    GlobalUICoachContextProvider& operator=(const GlobalUICoachContextProvider&) = delete;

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
    // An answer that comes later: the click runs on a worker.
    tovira::CoachLocalActionResult clickPointedControlResult();
    tovira::CoachLocalActionResult guideTraceResult();

private:
    // The click and its card; on a worker.
    tovira::CoachLocalActionResult clickAnswer(const std::optional<GlobalUIObservation>& pointed);

    Hooks hooks_;
    CoachMCPClient& client_;
    platform::BackgroundQueue& workers_;
    platform::MainQueue& main_;
    std::mutex mutex_;
    std::condition_variable clicksEnded_;
    int clicks_ = 0;  // under way on workers
};

}  // namespace qivra
