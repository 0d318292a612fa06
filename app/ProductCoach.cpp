#include "app/ProductCoach.h"

#include "engine/coach-integration/GuidedSetup.h"

namespace qivra::app {

namespace {

std::shared_ptr<QivraCoachContextProvider> contextProvider(const ProductCoach::Services& services,
                                                           CoachManualLibrary& manuals,
                                                           ManualCache& cache) {
    QivraCoachContextProvider::Hooks hooks;
    hooks.engineProvider = services.engine;
    hooks.appPathResolver = applicationResolver(services.applications);
    hooks.pointerHelpFocusProvider = services.pointerFocus;
    return std::make_shared<QivraCoachContextProvider>(
        std::move(hooks),
        QivraCoachContextProvider::Services{manuals,
                                            cache,
                                            {},
                                            services.keys,
                                            {},
                                            nullptr,
                                            nullptr,
                                            nullptr,
                                            &static_cast<const platform::Clock&>(services.loop)});
}

}  // namespace

ProductCoach::ProductCoach(Services services)
    : client_(services.http, onDevice_),
      manuals_(services.supportFolder / "CoachManuals", services.notifications, services.loop,
               services.applications),
      manualCache_(services.coachFolder, services.defaults, services.loop),
      coach_({services.settings, client_, services.loop, services.loop, services.loop},
             contextProvider(services, manuals_, manualCache_), "qivra") {}

void ProductCoach::ask(const std::string& question, Answer done) {
    coach_.sendAndReturnReply(question, [this, done](std::optional<tovira::CoachMessage> reply) {
        if (reply) return done(reply->content, std::nullopt);
        done(std::nullopt, coach_.error());
    });
}

}  // namespace qivra::app
