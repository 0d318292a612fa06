#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "coach-agent/CoachAgentSettings.h"
#include "coach-agent/CoachMCPClient.h"
#include "coach/core/AICoach.h"
#include "coach/core/CoachCard.h"
#include "engine/GlobalUIObservation.h"
#include "platform/time/BackgroundQueue.h"
#include "platform/time/MainQueue.h"

namespace qivra {

// The Zov Eziva agent's one read-only look before the coach answers: the
// running applications, the accessibility tree of the application under
// the pointer (depth 2) and the modal dialog blocking the screen, turned
// into a prompt section for the model and a card for the user. Allowed only
// while the user has switched the agent on; it never acts.
//
// `peek` blocks its caller for three tool calls: the coach reaches it
// through `replyEnrichment`, which runs it on a worker. The rest is pure.
class CoachAgentLoop {
public:
    struct ObservationBundle {
        std::optional<std::string> targetAppName;  // none: the front application
        std::optional<std::string> pointedElementSummary;
        std::string frontAppsSummary;
        std::string screenTreeSummary;
        std::optional<std::string> blockerSummary;  // none when that look failed
        bool operator==(const ObservationBundle&) const = default;
    };

    // The card's cuts, in user-perceived characters.
    static constexpr std::size_t summaryLimit = 420;
    static constexpr std::size_t appListLimit = 420;
    static constexpr std::size_t treeLimit = 520;
    static constexpr std::size_t blockerLimit = 240;
    // Heads the prompt section that tells the model the look failed.
    static constexpr const char* observationFailurePrefix = "Zov Eziva Agent observation failed: ";

    // `productIdentifiers`: productBundleIdentifiers of this process.
    CoachAgentLoop(CoachMCPClient& client, const CoachAgentSettings& settings,
                   std::set<std::string> productIdentifiers)
        : client_(client),
          settings_(settings),
          productIdentifiers_(std::move(productIdentifiers)) {}

    // Throws CoachMCPClientError (the switch off reads as a refused tool).
    // Any thread.
    ObservationBundle peek(const std::optional<GlobalUIObservation>& observation) const;
    ObservationBundle peekAtFrontApp() const { return peek(std::nullopt); }

    // The coach's enrichment hook: nothing while the switch is off; else the
    // observation taken on the main thread, the peek on `workers`, and its
    // section and card (or the failure card) handed back on `main`.
    tovira::AICoach::ReplyEnrichmentProvider replyEnrichment(
        std::function<std::optional<GlobalUIObservation>()> observation,
        platform::BackgroundQueue& workers, platform::MainQueue& main) const;

    // The application to read: none without an observation or for the
    // product's own windows (the front application is read instead).
    static std::optional<std::string> resolveTargetAppName(
        const std::optional<GlobalUIObservation>& observation,
        const std::set<std::string>& localBundleIdentifiers);
    static std::optional<std::string> pointedElementSummary(
        const std::optional<GlobalUIObservation>& observation);
    // The tool texts uncut.
    static std::string observationPromptSection(const ObservationBundle& bundle);
    // The tool texts cut to the limits above.
    static tovira::CoachCard observationCard(const ObservationBundle& bundle);
    static tovira::CoachCard observationFailureCard(const std::string& message);

private:
    CoachMCPClient& client_;
    const CoachAgentSettings& settings_;
    const std::set<std::string> productIdentifiers_;
};

}  // namespace qivra
