#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "coach/core/CoachContextProvider.h"
#include "engine/GlobalUIObservation.h"

namespace qivra {

// The coach's one provider in the running product: the product's own
// provider always, and the Zov Eziva's as well whenever the current
// observation shows another application, whose local answers then come
// first. Holds nothing but its parts; every answer follows the observation
// of the moment. Main thread only.
class ResidentCoachContextProvider final : public tovira::CoachContextProvider,
                                           public tovira::CoachLocalActionHandler {
public:
    // A provider that also answers local requests.
    struct Provider {
        std::shared_ptr<tovira::CoachContextProvider> context;
        tovira::CoachLocalActionHandler* handler = nullptr;
        template <class T>
        static Provider of(std::shared_ptr<T> provider) {
            auto* handler = provider.get();
            return {std::move(provider), handler};
        }
    };

    ResidentCoachContextProvider(
        Provider qivraProvider, Provider globalProvider,
        std::function<std::optional<GlobalUIObservation>()> globalObservationProvider,
        std::function<std::set<std::string>()> localBundleIdentifiersProvider)
        : qivra_(std::move(qivraProvider)),
          global_(std::move(globalProvider)),
          observation_(std::move(globalObservationProvider)),
          localIdentifiers_(std::move(localBundleIdentifiersProvider)) {}

    // Whether the user is in an application other than the product.
    bool observesOtherApplication() const;

    // --- CoachContextProvider ---
    std::string configurationSummary() override;
    std::string manualText() override;
    std::optional<std::string> shortcutInfo(const std::string& name) override;
    std::string recentActivity(int limit) override;
    // --- CoachLocalActionHandler ---
    std::optional<tovira::CoachLocalActionResult> handleLocalActionRequest(
        const std::string& request) override;

private:
    Provider qivra_;
    Provider global_;
    std::function<std::optional<GlobalUIObservation>()> observation_;
    std::function<std::set<std::string>()> localIdentifiers_;
};

}  // namespace qivra
