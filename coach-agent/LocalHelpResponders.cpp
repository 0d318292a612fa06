// The provider's answers to help requests that need no model.
#include <algorithm>
#include <sstream>

#include "coach-agent/QivraCoachContextProvider.h"
#include "coach/core/CoachLessonLibrary.h"
#include "coach/core/CoachPromptBudget.h"
#include "platform/text/Trim.h"

namespace qivra {

using tovira::CoachCard;
using tovira::CoachLocalActionResult;

namespace {

struct EditorAreaInfo {
    std::string description;
    std::string title;
    std::vector<CoachCard::Section> sections;
    std::vector<std::string> suggestions;
};

CoachCard infoCard(std::string title, std::optional<std::string> subtitle,
                   std::vector<CoachCard::Section> sections, std::vector<std::string> suggestions) {
    return CoachCard{CoachCard::Style::info, std::move(title), std::move(subtitle),
                     std::move(sections), std::move(suggestions)};
}

std::optional<std::string> observationSummary(const std::optional<EditorObservation>& observation) {
    if (!observation) return std::nullopt;
    std::string text = "Current area: " + std::string(areaName(observation->destination));
    if (observation->selectedContextName && !observation->selectedContextName->empty())
        text += " \u00B7 Context: " + *observation->selectedContextName;
    if (observation->activeGuideTitle && !observation->activeGuideTitle->empty())
        text += " \u00B7 " + *observation->activeGuideTitle;
    return text;
}

std::string areaIntroMessage(const CoachRadarNotice& notice,
                             const std::optional<EditorObservation>& observation) {
    if (!observation) return notice.message;
    return "You are in " + std::string(areaName(observation->destination)) + ". " + notice.message;
}

// `launch`: the provider's launchPrompts().
std::vector<std::string> fixedAreaPrompts(CoachRadarDestination area,
                                          const std::vector<std::string>& launch) {
    using D = CoachRadarDestination;
    switch (area) {
        case D::shortcuts:
            return launch;
        case D::menus:
            return {"When should I use a menu instead of a shortcut?",
                    "Show me a good first menu workflow"};
        case D::palettes:
            return {"When should I use a palette instead of a menu?",
                    "Show me a good first palette workflow"};
        case D::speech:
            return {"How do I test speech safely?", "What permissions do I need for voice?"};
        case D::teach:
            return {"What kinds of tasks can I teach Qivra?", "How do I record a task for Teach?"};
        case D::security:
            return {"What breaks if Accessibility is off?", "Explain each Qivra permission"};
        case D::coach:
            return {"What can you help me with inside Qivra?",
                    "Help me build a shortcut from a description",
                    "What is the fastest way to learn Qivra?"};
        case D::canvas:
            return {"What is AI Canvas for?", "Show me how Canvas can teach a workflow",
                    "How should the guide use posters and progress?"};
        case D::log:
            return {"How do I read the activity log?", "What should I check when a shortcut fails?",
                    "Explain the latest error"};
    }
    return {};
}

std::vector<std::string> areaSuggestedPrompts(CoachRadarDestination area,
                                              const CoachRadarNotice& notice,
                                              const std::vector<std::string>& launch) {
    using D = CoachRadarDestination;
    auto prompts = fixedAreaPrompts(area, launch);
    if (area != D::coach && area != D::canvas && area != D::log)
        prompts.insert(prompts.begin(), notice.coachPrompt);
    return prompts;
}

EditorAreaInfo areaInfo(CoachRadarDestination area,
                        const std::optional<EditorObservation>& observation,
                        const std::vector<std::string>& launch) {
    using D = CoachRadarDestination;
    const auto fixed = [area, &launch](std::string title, std::string description,
                                       std::string first, std::string second) {
        return EditorAreaInfo{std::move(description),
                              std::move(title),
                              {{"What This Area Does", {std::move(first), std::move(second)}}},
                              fixedAreaPrompts(area, launch)};
    };
    switch (area) {
        case D::log:
            return fixed("Activity Log",
                         "This is the activity log. It helps you understand what Qivra ran, what "
                         "failed, and what changed recently.",
                         "Use the log to confirm whether a shortcut fired.",
                         "Use it to spot failures, timing issues, or missing permissions.");
        case D::canvas:
            return fixed(
                "AI Canvas",
                "This is AI Canvas, the coach's visual workspace for posters, progress, "
                "routes, and interactive teaching materials.",
                "Canvas is where the guide can show its work instead of only talking about "
                "it.",
                "It is a good place for posters, checklists, and walkthroughs that need more "
                "visual structure.");
        case D::coach:
            return fixed("Qivra Coach",
                         "This is the embedded Qivra coach. Ask plain-language questions and it "
                         "should explain features, recommend workflows, and guide setup.",
                         "The coach answers questions using the Qivra manual, live app state, and "
                         "deterministic local actions when possible.",
                         "It can explain concepts, suggest next steps, and in some cases create or "
                         "guide Qivra artifacts directly.");
        default:
            break;
    }
    const std::string name(areaName(area));
    return {
        "You are in " + name + ". I can explain what this area does and suggest a good next step.",
        "Current Area",
        {{"Current Context", {observationSummary(observation).value_or("Area: " + name)}}},
        {"Help me understand this area", "What should I do here first?"}};
}

}  // namespace

std::vector<std::string> QivraCoachContextProvider::launchPrompts(
    const std::string& besides) const {
    const auto example = hooks_.exampleApplication ? hooks_.exampleApplication() : std::nullopt;
    if (!example)
        return {"How do I make a shortcut that opens an application?",
                "How do I choose a good hotkey?"};
    if (*example == besides) return {};
    return {"Guide me through creating a shortcut for " + *example + " in Qivra",
            "What hotkey would be best for opening " + *example + "?"};
}

std::optional<CoachLocalActionResult> QivraCoachContextProvider::handleLocalActionRequest(
    const std::string& request) {
    const auto intent = parseLocalHelpRequest(request);
    if (!intent) return std::nullopt;
    using Kind = LocalHelpIntent::Kind;
    switch (intent->kind) {
        case Kind::createLaunchShortcut:
            return createLaunchShortcutAnswer(intent->payload);
        case Kind::suggestHotkey:
            return suggestHotkeyAnswer(intent->payload);
        case Kind::guidedSetup:
            return guidedSetupAnswer(intent->payload);
        case Kind::explainArea:
            return explainAreaAnswer(intent->payload);
        case Kind::helpWithThis:
            return helpWithThisAnswer();
        case Kind::describeProduct:
            return productOverviewAnswer();
        case Kind::firstShortcut:
            return firstShortcutAnswer();
    }
    return std::nullopt;
}

CoachLocalActionResult QivraCoachContextProvider::explainAreaAnswer(const std::string& areaKey) {
    if (areaKey == "speech") return {"", std::nullopt, tovira::CoachLessonLibrary::speechSetup()};
    const auto area = coachRadarDestination(areaKey).value_or(CoachRadarDestination::coach);
    const auto observation = hooks_.editorObservationProvider();
    auto info = areaInfo(area, observation, launchPrompts());
    return {info.description,
            infoCard(info.title, observationSummary(observation), std::move(info.sections),
                     std::move(info.suggestions)),
            std::nullopt};
}

CoachLocalActionResult QivraCoachContextProvider::helpWithThisAnswer() {
    const DataStore store = hooks_.storeLoader();
    const auto observation = hooks_.editorObservationProvider();
    const auto focus = hooks_.pointerHelpFocusProvider();
    const auto subtitle = observationSummary(observation);
    if (focus) {
        const auto& target = focus->target;
        return {std::string(focus->state == PointerHelpFocus::State::current
                                ? "You are pointing at"
                                : "You were just pointing at") +
                    " " + target.title + ". " + target.summary,
                infoCard(target.title, subtitle,
                         {{"What This Does", {target.summary}},
                          {"Why You Would Use It", target.details}},
                         {target.coachPrompt, "Help me with this", "What should I do next here?"}),
                std::nullopt};
    }
    const auto area = observation ? observation->destination : CoachRadarDestination::shortcuts;
    const CoachRadarContext context{
        static_cast<int>(store.shortcuts.size()), static_cast<int>(store.menus.size()),
        static_cast<int>(store.palettes.size()),  static_cast<int>(store.contexts.size()),
        static_cast<int>(store.launchers.size()), false};
    if (const auto notice = CoachRadarPlanner::notice(area, context))
        return {areaIntroMessage(*notice, observation),
                infoCard(notice->title, subtitle,
                         {{"What This Area Does", {notice->message}},
                          {"Why It Matters", {notice->prompt}},
                          {"How To Start", notice->posterSteps}},
                         areaSuggestedPrompts(area, *notice, launchPrompts())),
                std::nullopt};
    auto info = areaInfo(area, observation, launchPrompts());
    return {info.description,
            infoCard(info.title, subtitle, std::move(info.sections), std::move(info.suggestions)),
            std::nullopt};
}

std::optional<CoachLocalActionResult> QivraCoachContextProvider::manualSectionAnswer(
    const std::string& title, std::vector<std::string> suggestions) {
    const auto body = tovira::CoachPromptBudget::manualSection(manualText(), title);
    if (!body || body->empty()) return std::nullopt;
    // The manual's own lines, its bold marks dropped: its steps name the
    // controls the editor shows.
    std::vector<std::string> lines;
    std::istringstream text(*body);
    for (std::string line; std::getline(text, line);) {
        std::erase(line, '*');
        if (!platform::trimmedWhitespace(line).empty()) lines.push_back(line);
    }
    return CoachLocalActionResult{
        "The manual\u2019s section \u201C" + title + "\u201D:",
        infoCard(title, std::nullopt, {{"From the manual", std::move(lines)}},
                 std::move(suggestions)),
        std::nullopt};
}

std::optional<CoachLocalActionResult> QivraCoachContextProvider::productOverviewAnswer() {
    std::vector<std::string> suggestions = {"What is AI Canvas for?",
                                            "How do I create my first shortcut?"};
    if (const auto launch = launchPrompts(); launch.size() > 1) suggestions.push_back(launch[1]);
    return manualSectionAnswer(std::string(productOverviewSection), std::move(suggestions));
}

std::optional<CoachLocalActionResult> QivraCoachContextProvider::firstShortcutAnswer() {
    std::vector<std::string> suggestions = launchPrompts();
    std::reverse(suggestions.begin(), suggestions.end());
    suggestions.emplace_back("What permissions does Qivra need?");
    return manualSectionAnswer(std::string(firstShortcutSection), std::move(suggestions));
}

}  // namespace qivra
