#include "coach-agent/CoachAgentLoop.h"

#include <memory>

#include "coach-agent/ProductIdentity.h"
#include "platform/text/Graphemes.h"
#include "platform/text/Joined.h"

namespace qivra {

namespace {

using platform::joined;

bool present(const std::optional<std::string>& text) {
    return text && !text->empty();
}

}  // namespace

CoachAgentLoop::ObservationBundle CoachAgentLoop::peek(
    const std::optional<GlobalUIObservation>& observation) const {
    if (!settings_.isEnabled()) throw CoachMCPClientError::toolNotAllowed("peek (agent mode off)");
    ObservationBundle bundle;
    bundle.targetAppName = resolveTargetAppName(observation, productIdentifiers_);
    bundle.pointedElementSummary = pointedElementSummary(observation);
    bundle.frontAppsSummary = client_.call("list_apps").text;
    mcp::ToolArguments screen{{"max_depth", 2}};
    if (bundle.targetAppName) screen["app_name"] = *bundle.targetAppName;
    bundle.screenTreeSummary = client_.call("read_screen", screen).text;
    try {
        bundle.blockerSummary = client_.call("get_frontmost_blocker").text;
    } catch (const CoachMCPClientError&) {
        // Only the blocker is optional: the card and section leave it out.
    }
    return bundle;
}

tovira::AICoach::ReplyEnrichmentProvider CoachAgentLoop::replyEnrichment(
    std::function<std::optional<GlobalUIObservation>()> observation,
    platform::BackgroundQueue& workers, platform::MainQueue& main) const {
    return [this, observation = std::move(observation), &workers,
            &main](tovira::AICoach::EnrichmentReply reply) {
        if (!settings_.isEnabled()) return reply(std::nullopt);
        auto shared = std::make_shared<tovira::AICoach::EnrichmentReply>(std::move(reply));
        workers.async([this, seen = observation(), shared, &main] {
            tovira::CoachReplyEnrichment enrichment;
            try {
                const auto bundle = peek(seen);
                enrichment = {observationPromptSection(bundle), observationCard(bundle)};
            } catch (const std::exception& error) {
                // The model is told the look failed, and the reply shows why.
                enrichment = {std::string(observationFailurePrefix) + error.what(),
                              observationFailureCard(error.what())};
            }
            main.post([shared, enrichment = std::move(enrichment)] { (*shared)(enrichment); });
        });
    };
}

std::optional<std::string> CoachAgentLoop::resolveTargetAppName(
    const std::optional<GlobalUIObservation>& observation,
    const std::set<std::string>& localBundleIdentifiers) {
    if (!observation || observesProduct(*observation, localBundleIdentifiers)) return std::nullopt;
    return observation->appName;
}

std::optional<std::string> CoachAgentLoop::pointedElementSummary(
    const std::optional<GlobalUIObservation>& observation) {
    if (!observation) return std::nullopt;
    std::vector<std::string> lines{
        std::string("Source: ") + (observation->source == GlobalUIObservation::Source::pointer
                                       ? "pointer"
                                       : "keyboard focus"),
        "App: " + observation->appName, "Element: " + observation->displayTitle(),
        "Role: " + observation->roleLabel()};
    if (present(observation->windowTitle)) lines.push_back("Window: " + *observation->windowTitle);
    if (!observation->path.empty()) lines.push_back("Path: " + joined(observation->path, " > "));
    if (present(observation->help)) lines.push_back("Help: " + *observation->help);
    return joined(lines, "\n");
}

std::string CoachAgentLoop::observationPromptSection(const ObservationBundle& bundle) {
    std::vector<std::string> lines{"## Live desktop observation (read-only)"};
    if (bundle.targetAppName) lines.push_back("Pointer target app: " + *bundle.targetAppName);
    if (bundle.pointedElementSummary) {
        lines.emplace_back("### Pointed UI element");
        lines.push_back(*bundle.pointedElementSummary);
    }
    lines.emplace_back("Tools used: list_apps, read_screen, get_frontmost_blocker");
    lines.emplace_back("### Running apps");
    lines.push_back(bundle.frontAppsSummary);
    lines.push_back("### UI tree (depth 2)" +
                    (bundle.targetAppName ? " for " + *bundle.targetAppName : " (front app)"));
    lines.push_back(bundle.screenTreeSummary);
    if (bundle.blockerSummary) {
        lines.emplace_back("### Frontmost blocker");
        lines.push_back(*bundle.blockerSummary);
    }
    return joined(lines, "\n");
}

tovira::CoachCard CoachAgentLoop::observationCard(const ObservationBundle& bundle) {
    tovira::CoachCard card;
    card.style = tovira::CoachCard::Style::info;
    card.title = "Zov Eziva looked at your screen";
    card.subtitle = bundle.targetAppName
                        ? "Pointer-first · list_apps · read_screen · get_frontmost_blocker"
                        : "Read-only: list_apps · read_screen · get_frontmost_blocker";
    if (bundle.pointedElementSummary)
        card.sections.push_back(
            {"Pointed control",
             {platform::graphemesShortened(*bundle.pointedElementSummary, summaryLimit)}});
    card.sections.push_back(
        {"Running apps", {platform::graphemesShortened(bundle.frontAppsSummary, appListLimit)}});
    card.sections.push_back(
        {bundle.targetAppName ? "UI tree (" + *bundle.targetAppName + ")" : "Front UI tree",
         {platform::graphemesShortened(bundle.screenTreeSummary, treeLimit)}});
    if (bundle.blockerSummary)
        card.sections.push_back(
            {"Frontmost blocker",
             {platform::graphemesShortened(*bundle.blockerSummary, blockerLimit)}});
    return card;
}

tovira::CoachCard CoachAgentLoop::observationFailureCard(const std::string& message) {
    return {
        tovira::CoachCard::Style::warning,
        "Could not look at screen",
        message,
        {{"What to try",
          {"Grant Accessibility permission to Qivra Pro.",
           "Point at the control in the other app, then ask again.",
           "Use Live Guide Overlay or press Super+Alt+E to explain without opening the coach."}}},
        {}};
}

}  // namespace qivra
