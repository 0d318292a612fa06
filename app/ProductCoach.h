#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "coach-agent/CoachAgentLoop.h"
#include "coach-agent/CoachManualLibrary.h"
#include "coach-agent/ManualCache.h"
#include "coach-agent/QivraCoachContextProvider.h"
#include "coach/core/AICoach.h"
#include "coach/core/LLMClient.h"
#include "coach/core/UnsupportedOnDeviceRuntime.h"
#include "engine/GlobalUIObservationCenter.h"
#include "platform/speech/SpeechPermissionProbe.h"
#include "platform/time/EventLoop.h"
#include "platform/workspace/ApplicationCatalog.h"

namespace qivra {
class ResidentCoachContextProvider;
}

namespace qivra::app {

// The process's one coach: the "qivra" conversations, answered with what
// the product looks like at the moment of a question (the product's context
// provider over the running engine) and, while the user points into another
// application, what the Zov Eziva sees there; with the agent switched on,
// each model request first peeks at the screen (on a worker). Spoken and
// typed questions of the speech panel go here. Main thread only.
class ProductCoach {
public:
    struct Services {
        platform::EventLoop& loop;
        platform::HttpClient& http;
        platform::UserDefaults& defaults;
        platform::NotificationCenter& notifications;
        const platform::ApplicationCatalog& applications;
        tovira::CoachSettingsStore& settings;
        std::function<std::shared_ptr<QVEngine>()> engine;
        KeyCodeMap keys;
        // The user's added manuals, and where the product manual is cached.
        std::filesystem::path manualsFolder;
        std::filesystem::path manualCacheFolder;
        // What the user points at; none: nothing.
        std::function<std::optional<PointerHelpFocus>()> pointerFocus = {};
        // What the editor window shows; none: the coach does not know.
        EditorObservationCenter* editorObservations = nullptr;
    };
    // The Zov Eziva's parts, made in main: the coach's in-process tools, its
    // trace, the observation of other applications, the speech permissions
    // (none: not granted) and the product's own desktop-file id.
    struct ZovEziva {
        mcp::MCPToolExecutor& tools;
        CoachAgentTraceRecorder& trace;
        GlobalUIObservationCenter& observations;
        platform::SpeechPermissionProbe* speechPermissions;
        std::optional<std::string> ownDesktopId;
    };
    // The reply's text, or none with the coach's error.
    using Answer =
        std::function<void(std::optional<std::string> reply, std::optional<std::string> error)>;

    // How long the observation goes on polling after a question, for the
    // questions that follow it.
    static constexpr platform::Duration observationSpan = std::chrono::seconds(60);

    ProductCoach(Services services, ZovEziva zovEziva);

    tovira::AICoach& coach() { return coach_; }
    // The client that asks the coach's provider, for other askers of it.
    const tovira::LLMClient& client() const { return client_; }
    // The reference manuals the user gave the coach.
    CoachManualLibrary& manuals() { return manuals_; }
    tovira::OnDeviceModelRuntime& onDeviceRuntime() { return onDevice_; }
    // A question keeps the observation polling for `observationSpan`; when
    // it was not polling, the question waits for its first poll, so "what
    // is this?" knows what the pointer rests on.
    void ask(const std::string& question, Answer done);
    // The answer the coach's own provider gives without the model (about
    // the control under the pointer, among others); none when it has none.
    std::optional<tovira::CoachLocalActionResult> localAnswer(const std::string& request);

private:
    tovira::UnsupportedOnDeviceRuntime onDevice_;
    tovira::LLMClient client_;
    CoachManualLibrary manuals_;
    ManualCache manualCache_;
    GlobalUIObservationCenter& observations_;
    CoachMCPClient agentClient_;
    CoachAgentSettings agentSettings_;
    CoachAgentLoop agentLoop_;
    std::shared_ptr<ResidentCoachContextProvider> resident_;
    tovira::AICoach coach_;
    // Questions asked before the observation's first poll came in.
    std::vector<std::function<void()>> waitingForPoll_;
    Signal<std::optional<GlobalUIObservation>>::SubscriptionId firstPoll_ = 0;
};

}  // namespace qivra::app
