#include "coach-agent/GlobalUICoachContextProvider.h"

#include <cmath>

#include "coach-agent/CoachAgentActuation.h"
#include "platform/text/CaseInsensitive.h"
#include "platform/text/Joined.h"

namespace qivra {

namespace {

using platform::joined;

using tovira::CoachCard;
using tovira::CoachLocalActionResult;
using Style = CoachCard::Style;

std::string pathText(const GlobalUIObservation& observation) {
    return joined(observation.path, " > ");
}

// A coordinate truncated toward zero, as a whole number.
std::string wholeNumber(double value) {
    if (!std::isfinite(value)) return "0";
    return std::to_string(static_cast<long long>(std::trunc(value)));
}

std::vector<CoachCard::Section> explainCardSections(const GlobalUIObservation& observation) {
    std::vector<CoachCard::Section> sections{{"What I'm Seeing", observation.detailLines()}};
    if (!observation.path.empty()) sections.push_back({"Element Path", {pathText(observation)}});
    sections.push_back(
        {"How To Think About It",
         {"Start by identifying the app, the role of the control, and the surrounding window.",
          "If the label is unclear, use the path and window title to infer the task before "
          "clicking anything."}});
    return sections;
}

}  // namespace

std::string GlobalUICoachContextProvider::configurationSummary() {
    std::vector<std::string> lines{"Product: Tovira Zov Eziva",
                                   "Mode: cross-app pointer-aware help",
                                   std::string("Accessibility permission: ") +
                                       (hooks_.accessibilityProvider() ? "granted" : "missing"),
                                   std::string("Screen recording permission: ") +
                                       (hooks_.screenRecordingProvider() ? "granted" : "missing")};
    const auto observation = hooks_.observationProvider();
    if (!observation) {
        lines.emplace_back("Observed UI element: none");
        return joined(lines, "\n");
    }
    lines.push_back(std::string("Observation source: ") +
                    (observation->source == GlobalUIObservation::Source::focusedElement
                         ? "keyboard focus"
                         : "pointer"));
    lines.push_back("Pointed app: " + observation->appName);
    lines.push_back("Pointed element: " + observation->displayTitle());
    lines.push_back("Role: " + observation->roleLabel());
    lines.push_back("Window: " + observation->windowTitle.value_or("unknown"));
    lines.push_back("Path: " + pathText(*observation));
    lines.push_back("Pointer location: x=" + wholeNumber(observation->pointerLocation.x) +
                    " y=" + wholeNumber(observation->pointerLocation.y));
    return joined(lines, "\n");
}

std::string GlobalUICoachContextProvider::manualText() {
    return "Tovira Zov Eziva watches the UI element under the user's pointer or current keyboard "
           "focus.\n"
           "\n"
           "Use it to:\n"
           "- explain what a control appears to do\n"
           "- identify which app and window the user is looking at\n"
           "- describe the likely role of a button, field, checkbox, menu item, or list\n"
           "- suggest what to try next without guessing blindly\n"
           "\n"
           "Limitations:\n"
           "- It depends on the desktop's accessibility bus (AT-SPI).\n"
           "- It can only describe what the Accessibility tree exposes.\n"
           "- It is read-only in this mode. It should explain before acting.\n"
           "- Screen recording is optional, but useful for visual snapshots, overlays, and richer "
           "step-by-step guidance.";
}

std::optional<std::string> GlobalUICoachContextProvider::shortcutInfo(const std::string&) {
    return "Zov Eziva does not manage shortcuts directly. It observes UI context across apps.";
}

std::string GlobalUICoachContextProvider::recentActivity(int) {
    const auto observation = hooks_.observationProvider();
    if (!observation) return "No live cross-app UI observation is available.";
    return "Latest observed app: " + observation->appName +
           "\nLatest observed control: " + observation->displayTitle() +
           "\nLatest observed path: " + pathText(*observation);
}

std::optional<CoachLocalActionResult> GlobalUICoachContextProvider::handleLocalActionRequest(
    const std::string& request) {
    const auto kind = classifyMacGuideRequest(request);
    if (!kind) return std::nullopt;
    switch (*kind) {
        case MacGuideRequestKind::accessibilityPermission:
            return accessibilityNeededResult();
        case MacGuideRequestKind::explainPointedControl:
            return explainPointedControlResult();
        case MacGuideRequestKind::screenRecording:
            return screenRecordingResult();
        case MacGuideRequestKind::verbalGuideSetup:
            return verbalGuideSetupResult();
        case MacGuideRequestKind::speechInputSetup:
            return speechInputSetupResult();
        case MacGuideRequestKind::clickPointedControl:
            return clickPointedControlResult();
        case MacGuideRequestKind::saveGuideTrace:
            return guideTraceResult();
    }
    return std::nullopt;
}

CoachLocalActionResult GlobalUICoachContextProvider::accessibilityNeededResult() {
    return {
        "Zov Eziva needs Accessibility permission before it can inspect the UI under the "
        "pointer.",
        CoachCard{Style::warning,
                  "Accessibility Permission Needed",
                  "Cross-app UI explanation depends on the desktop's accessibility bus "
                  "(AT-SPI).",
                  {{"Why This Matters",
                    {"Without Accessibility, Tovira cannot inspect buttons, menus, text "
                     "fields, or window structure in other apps.",
                     "This mode is read-only. It only observes what you are pointing at so it "
                     "can explain it."}},
                   {"Next Step",
                    {"Start the desktop's accessibility bus (at-spi2-core) and turn on "
                     "assistive technologies in the desktop settings, then point at a "
                     "control and ask again."}}},
                  {"How do I grant Accessibility permission?", "Help me with this"}},
        std::nullopt};
}

CoachLocalActionResult GlobalUICoachContextProvider::explainPointedControlResult() {
    if (!hooks_.accessibilityProvider()) return accessibilityNeededResult();
    const auto observation = hooks_.observationProvider();
    if (!observation)
        return {"Point at a control and ask again. I do not have a live UI element yet.",
                CoachCard{Style::info,
                          "Point At Something First",
                          "Zov Eziva is ready, but it needs a live Accessibility target.",
                          {{"What To Do",
                            {"Move the pointer over the control you want explained.",
                             "Leave it there briefly, then ask help me with this."}}},
                          {"Help me with this", "What app am I pointing at?",
                           "Explain this setting", "Do I need screen recording too?"}},
                std::nullopt};
    const bool focused = observation->source == GlobalUIObservation::Source::focusedElement;
    return {observation->shortSummary() + " It looks like a " +
                platform::lowercased(observation->roleLabel()) + ".",
            CoachCard{Style::info,
                      observation->displayTitle(),
                      observation->appName + " · " + (focused ? "Focused Control" : "Pointer"),
                      explainCardSections(*observation),
                      {"What should I do next here?", "How do I use this control?",
                       "What app am I pointing at?", "Do I need screen recording too?"}},
            std::nullopt};
}

CoachLocalActionResult GlobalUICoachContextProvider::screenRecordingResult() {
    const bool granted = hooks_.screenRecordingProvider();
    return {granted ? "Screen recording is available. That gives Zov Eziva room for screenshots, "
                      "visual callouts, and future overlays."
                    : "Screen recording is optional for Zov Eziva, but it will help with "
                      "screenshots, posters, and visual overlays.",
            CoachCard{granted ? Style::success : Style::info,
                      "Screen Recording",
                      granted ? "Visual guidance can go beyond pure Accessibility metadata."
                              : "Optional permission for richer visual coaching.",
                      {{"What It Unlocks",
                        {"Annotated screenshots and posters.",
                         "Visual callouts that match what the user actually sees.",
                         "Future overlay guidance that can point at controls across the "
                         "desktop."}},
                       {"What It Does Not Replace",
                        {"Accessibility is still the key permission for identifying controls and "
                         "understanding UI structure."}}},
                      {"How do I grant screen recording?", "Help me with this",
                       "What app am I pointing at?"}},
            std::nullopt};
}

CoachLocalActionResult GlobalUICoachContextProvider::verbalGuideSetupResult() {
    const auto status = hooks_.macGuideStatusProvider();
    return {status.verbalSetupNarration(),
            CoachCard{status.accessibilityGranted ? Style::success : Style::warning,
                      "Set Up Verbal Zov Eziva",
                      status.accessibilityGranted
                          ? "Hover, pause, or press Super+Alt+E — no microphone required."
                          : "Start with Accessibility, then turn on the overlay.",
                      {{"Next Steps", status.verbalSetupSteps()},
                       {"Preferences → AI Coach → Zov Eziva",
                        {"Show Live Guide Overlay", "Speak Under Pointer",
                         "Explain via Qivra Hotkey (Super+Alt+E)",
                         "Permissions… (Accessibility and Screen Recording)"}}},
                      {"Help me with this", "Set up speech input",
                       "How do I grant Accessibility permission?"}},
            std::nullopt};
}

CoachLocalActionResult GlobalUICoachContextProvider::speechInputSetupResult() {
    const auto status = hooks_.macGuideStatusProvider();
    return {
        status.speechInputSetupNarration(),
        CoachCard{
            status.speechInputReady() ? Style::success : Style::info,
            "Set Up Speech Input",
            "Optional — only needed to talk to the coach.",
            {{"Next Steps", status.speechInputSetupSteps()},
             {"Not Required For",
              {"Speak Under Pointer hover explanations", "Explain via Qivra hotkey (Super+Alt+E)",
               "Text-to-speech output (espeak-ng)"}}},
            {"Set up verbal Zov Eziva", "What permissions does Qivra need?", "Help me with this"}},
        std::nullopt};
}

GlobalUICoachContextProvider::~GlobalUICoachContextProvider() {
    std::unique_lock lock(mutex_);
    clicksEnded_.wait(lock, [this] { return clicks_ == 0; });
}

CoachLocalActionResult GlobalUICoachContextProvider::clickPointedControlResult() {
    if (!hooks_.accessibilityProvider()) return accessibilityNeededResult();
    CoachLocalActionResult later;
    // The pointed control is read here, as the centre last published it.
    later.later = [this, pointed = hooks_.observationProvider()](
                      std::function<void(CoachLocalActionResult)> deliver) {
        {
            std::lock_guard lock(mutex_);
            ++clicks_;
        }
        workers_.async([this, pointed, deliver = std::move(deliver)] {
            auto answer = clickAnswer(pointed);
            main_.post([deliver, answer = std::move(answer)] { deliver(answer); });
            std::lock_guard lock(mutex_);
            if (--clicks_ == 0) clicksEnded_.notify_all();
        });
    };
    return later;
}

CoachLocalActionResult GlobalUICoachContextProvider::clickAnswer(
    const std::optional<GlobalUIObservation>& pointed) {
    try {
        const auto result = CoachAgentActuation::clickPointedElement(client_, pointed);
        return {result,
                CoachCard{Style::success,
                          "Clicked Pointed Control",
                          "Zov Eziva actuation · click_element",
                          {{"Result", {result}}},
                          {"Help me with this", "Save Zov Eziva session as shortcut draft"}},
                std::nullopt};
    } catch (const std::exception& error) {
        return {error.what(),
                CoachCard{Style::warning,
                          "Could Not Click",
                          error.what(),
                          {{"What To Try",
                            {"Point directly at the button or control.",
                             "Ask what it does first with Help me with this.",
                             "Grant Accessibility if Qivra cannot see the control."}}},
                          {}},
                std::nullopt};
    }
}

CoachLocalActionResult GlobalUICoachContextProvider::guideTraceResult() {
    // One copy gives the count, the heading and the lines alike.
    const auto steps = client_.trace().snapshot();
    if (steps.empty())
        return {
            "No Zov Eziva session steps recorded yet. Use Explain, Speak Under Pointer, or Zov "
            "Eziva Agent first.",
            CoachCard{Style::info,
                      "Nothing To Save Yet",
                      "Traces fill as you explain, peek, or actuate.",
                      {{"How To Build a Trace",
                        {"Press Super+Alt+E to explain a control.",
                         "Enable Zov Eziva Agent and ask the coach."}}},
                      {}},
            std::nullopt};
    return {
        "Zov Eziva session draft (" + std::to_string(steps.size()) +
            " steps). Use Copy Zov Eziva Session in Preferences → AI Coach or paste into Teach.",
        CoachCard{Style::success,
                  "Shortcut Draft Ready",
                  "Paste into Teach → Analyze & Suggest Shortcut",
                  {{"Session Trace", {CoachAgentTraceRecorder::draftSummary(steps)}}},
                  {"Set up Teach", "Help me with this"}},
        std::nullopt};
}

}  // namespace qivra
