#pragma once

#include <memory>

#include "coach-agent/QivraCoachContextProvider.h"
#include "platform/settings/UserDefaults.h"
#include "platform/sim/SimApplicationCatalog.h"
#include "platform/sim/SimulatedKeyboardLayout.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/support/TempFolder.h"

namespace qivra::testing {

// A resource bundle without any manual.
class NoResources final : public tovira::CoachResourceBundle {
public:
    std::optional<std::string> resource(std::string_view) const override { return std::nullopt; }
};

// Everything a provider reads besides its hooks, under one temporary root,
// with the simulated US layout and the given installed applications.
struct CoachParts {
    explicit CoachParts(const std::filesystem::path& root,
                        std::vector<platform::InstalledApplication> applications = {})
        : root(root),
          catalog(std::move(applications)),
          manuals(root / "Qivra Pro" / "CoachManuals", notifications, clock, catalog),
          cache(root / "Halvane" / "Tovira", defaults, clock) {}

    QivraCoachContextProvider::Services services(bool builtInManual = true) {
        tovira::CoachResourceBundles bundles;
        if (!builtInManual) bundles.coach = &noResources;
        return {manuals,       cache,   bundles,      keys,  {"en_US", "UTC"},
                &observations, nullptr, &pointerHelp, &clock};
    }

    std::filesystem::path root;
    platform::VirtualTimeLoop clock;
    platform::NotificationCenter notifications;
    platform::InMemoryUserDefaults defaults;
    platform::SimApplicationCatalog catalog;
    CoachManualLibrary manuals;
    ManualCache cache;
    EditorObservationCenter observations;
    PointerHelpCenter pointerHelp;
    NoResources noResources;
    KeyCodeMap keys{std::make_shared<platform::SimulatedKeyboardLayout>()};
};

}  // namespace qivra::testing
