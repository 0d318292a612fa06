#include "app/ProductCoach.h"

#include "coach-agent/GlobalUICoachContextProvider.h"
#include "coach-agent/GuidedSetup.h"
#include "coach-agent/ProductIdentity.h"
#include "coach-agent/ResidentCoachContextProvider.h"

namespace qivra::app {

namespace {

std::shared_ptr<QivraCoachContextProvider> contextProvider(const ProductCoach::Services& services,
                                                           CoachManualLibrary& manuals,
                                                           ManualCache& cache) {
    QivraCoachContextProvider::Hooks hooks;
    hooks.engineProvider = services.engine;
    hooks.appPathResolver = applicationResolver(services.applications);
    hooks.exampleApplication = [&catalog = services.applications] {
        return exampleApplicationName(catalog);
    };
    hooks.pointerHelpFocusProvider = services.pointerFocus;
    return std::make_shared<QivraCoachContextProvider>(
        std::move(hooks),
        QivraCoachContextProvider::Services{manuals,
                                            cache,
                                            {},
                                            services.keys,
                                            {},
                                            services.editorObservations,
                                            nullptr,
                                            nullptr,
                                            &static_cast<const platform::Clock&>(services.loop)});
}

// The product's provider, joined by the Zov Eziva's while the user points
// into another application.
std::shared_ptr<ResidentCoachContextProvider> residentProvider(
    const ProductCoach::Services& services, const ProductCoach::ZovEziva& zovEziva,
    CoachManualLibrary& manuals, ManualCache& cache, CoachMCPClient& agentClient) {
    auto& centre = zovEziva.observations;
    auto* speech = zovEziva.speechPermissions;
    auto& defaults = services.defaults;
    const auto observation = [&centre] { return *centre.observation; };
    auto global = std::make_shared<GlobalUICoachContextProvider>(
        GlobalUICoachContextProvider::Hooks{observation,
                                            [&centre] { return *centre.accessibilityGranted; },
                                            [&centre] { return *centre.screenRecordingGranted; },
                                            [&centre, speech, &defaults] {
                                                return MacGuidePermissionStatus::live(
                                                    *centre.accessibilityGranted, speech, defaults);
                                            }},
        agentClient, services.loop, services.loop);
    return std::make_shared<ResidentCoachContextProvider>(
        ResidentCoachContextProvider::Provider::of(contextProvider(services, manuals, cache)),
        ResidentCoachContextProvider::Provider::of(std::move(global)), observation,
        [identifiers = productBundleIdentifiers(zovEziva.ownDesktopId)] { return identifiers; });
}

}  // namespace

ProductCoach::ProductCoach(Services services, ZovEziva zovEziva)
    : client_(services.http, onDevice_),
      manuals_(services.manualsFolder, services.notifications, services.loop,
               services.applications),
      manualCache_(services.manualCacheFolder, services.defaults, services.loop),
      observations_(zovEziva.observations),
      agentClient_(CoachMCPClient::through(zovEziva.tools), zovEziva.trace, services.loop),
      agentSettings_(services.defaults),
      agentLoop_(agentClient_, agentSettings_, productBundleIdentifiers(zovEziva.ownDesktopId)),
      resident_(residentProvider(services, zovEziva, manuals_, manualCache_, agentClient_)),
      coach_({services.settings, client_, services.loop, services.loop, services.loop}, resident_,
             "qivra") {
    // The peek runs on a worker; the observation is read here, on the main
    // thread, as the centre last published it.
    coach_.setReplyEnrichmentProvider(agentLoop_.replyEnrichment(
        [this] { return *observations_.observation; }, services.loop, services.loop));
}

std::optional<tovira::CoachLocalActionResult> ProductCoach::localAnswer(
    const std::string& request) {
    return resident_->handleLocalActionRequest(request);
}

void ProductCoach::ask(const std::string& question, Answer done) {
    auto send = [this, question, done] {
        coach_.sendAndReturnReply(question,
                                  [this, done](std::optional<tovira::CoachMessage> reply) {
                                      if (reply) return done(reply->content, std::nullopt);
                                      done(std::nullopt, coach_.error());
                                  });
    };
    if (*observations_.isMonitoring && waitingForPoll_.empty()) {
        observations_.keepPollingFor(observationSpan);
        return send();
    }
    waitingForPoll_.push_back(std::move(send));
    if (waitingForPoll_.size() > 1) return;
    // The observation is published last in a poll: then everything is current.
    firstPoll_ = observations_.observation.stream().subscribe([this](const auto&) {
        observations_.observation.stream().unsubscribe(firstPoll_);
        auto waiting = std::move(waitingForPoll_);
        waitingForPoll_.clear();
        for (auto& send : waiting)
            send();
    });
    observations_.keepPollingFor(observationSpan);
}

}  // namespace qivra::app
