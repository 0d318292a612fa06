#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "coach/core/AICoach.h"
#include "coach/core/LLMClient.h"
#include "coach/core/UnsupportedOnDeviceRuntime.h"
#include "engine/coach-integration/CoachManualLibrary.h"
#include "engine/coach-integration/ManualCache.h"
#include "engine/coach-integration/QivraCoachContextProvider.h"
#include "platform/time/EventLoop.h"
#include "platform/workspace/ApplicationCatalog.h"

namespace qivra::app {

// The process's one coach: the "qivra" conversations, answered with what
// the product looks like at the moment of a question (the product's context
// provider over the running engine). Spoken and typed questions of the
// speech panel go here. Main thread only.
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
        // The data folder's "Qivra Pro" folder and the coach's own folder.
        std::filesystem::path supportFolder;
        std::filesystem::path coachFolder;
        // What the user points at; none: nothing.
        std::function<std::optional<PointerHelpFocus>()> pointerFocus = {};
    };
    // The reply's text, or none with the coach's error.
    using Answer =
        std::function<void(std::optional<std::string> reply, std::optional<std::string> error)>;

    explicit ProductCoach(Services services);

    tovira::AICoach& coach() { return coach_; }
    void ask(const std::string& question, Answer done);

private:
    tovira::UnsupportedOnDeviceRuntime onDevice_;
    tovira::LLMClient client_;
    CoachManualLibrary manuals_;
    ManualCache manualCache_;
    tovira::AICoach coach_;
};

}  // namespace qivra::app
