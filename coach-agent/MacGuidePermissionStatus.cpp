#include "coach-agent/MacGuidePermissionStatus.h"
#include "platform/text/Joined.h"

namespace qivra {

namespace {

using platform::joined;

bool storedFlag(const platform::UserDefaults& defaults, std::string_view key, bool missing) {
    const auto stored = defaults.value(key);
    return stored && stored->is_boolean() ? stored->get<bool>() : missing;
}

}  // namespace

MacGuidePermissionStatus MacGuidePermissionStatus::live(bool accessibilityGranted,
                                                        platform::SpeechPermissionProbe* speech,
                                                        const platform::UserDefaults& defaults) {
    using platform::SpeechAuthorization;
    const bool microphone = speech && speech->microphone() == SpeechAuthorization::authorized;
    const bool recognition =
        speech && speech->speechRecognition() == SpeechAuthorization::authorized;
    return fromStoredPreferences(accessibilityGranted, microphone, recognition, defaults);
}

MacGuidePermissionStatus MacGuidePermissionStatus::fromStoredPreferences(
    bool accessibilityGranted, bool microphoneGranted, bool speechRecognitionGranted,
    const platform::UserDefaults& defaults) {
    return {accessibilityGranted,
            microphoneGranted,
            speechRecognitionGranted,
            storedFlag(defaults, overlayEnabledKey, false),
            storedFlag(defaults, speakUnderPointerKey, false),
            storedFlag(defaults, explainHotkeyKey, true)};
}

std::vector<std::string> MacGuidePermissionStatus::verbalGuideBlockers() const {
    if (accessibilityGranted) return {};
    return {"Accessibility permission for Qivra Pro"};
}

std::vector<std::string> MacGuidePermissionStatus::speechInputBlockers() const {
    std::vector<std::string> blockers;
    if (!microphoneGranted) blockers.emplace_back("Microphone permission");
    if (!speechRecognitionGranted) blockers.emplace_back("Speech Recognition permission");
    return blockers;
}

std::string MacGuidePermissionStatus::verbalSetupNarration() const {
    if (!accessibilityGranted)
        return "Verbal Zov Eziva still needs Accessibility. Open Qivra Preferences, go to "
               "Permissions, and request Accessibility, then switch on the desktop's "
               "accessibility support (assistive technologies) so the AT-SPI bus answers.";
    if (overlayEnabled && (speakUnderPointerEnabled || explainHotkeyEnabled))
        return "Verbal Zov Eziva is ready. Hover over a control and pause, or press Super Alt "
               "E to explain it.";
    return "Accessibility is on. Next, open Qivra Preferences, go to AI Coach, and turn on Show "
           "Live Guide Overlay, then Speak Under Pointer or use Super Alt E.";
}

std::vector<std::string> MacGuidePermissionStatus::verbalSetupSteps() const {
    if (!accessibilityGranted)
        return {"Open Qivra Preferences → Permissions and request Accessibility.",
                "In the desktop's accessibility settings, turn on assistive technologies so the "
                "AT-SPI bus answers."};
    std::vector<std::string> steps;
    if (!overlayEnabled)
        steps.emplace_back(
            "Open Qivra Preferences → AI Coach and turn on Show Live Guide Overlay.");
    else if (!speakUnderPointerEnabled && !explainHotkeyEnabled)
        steps.emplace_back(
            "Turn on Speak Under Pointer or keep Explain via Qivra Hotkey enabled with "
            "Super+Alt+E.");
    steps.emplace_back(
        "Point at a control in another app, pause for one second, or press Super+Alt+E.");
    return steps;
}

std::string MacGuidePermissionStatus::speechInputSetupNarration() const {
    if (speechInputReady())
        return "Speech input is ready. You can talk to the coach with push-to-talk or Voice Wake "
               "in Qivra Speech settings.";
    return "Speech input still needs " + joined(speechInputBlockers(), " and ") +
           ". Open Qivra Preferences, go to Permissions, and choose Request Permissions. "
           "Microphone and Speech Recognition are only required if you want to talk to Qivra, "
           "not for hover-and-hear explanations.";
}

std::vector<std::string> MacGuidePermissionStatus::speechInputSetupSteps() const {
    if (speechInputReady())
        return {
            "Open Speech in Qivra and enable push-to-talk or Voice Wake if you want to talk "
            "back to the coach."};
    std::vector<std::string> steps;
    if (!microphoneGranted)
        steps.emplace_back(
            "Open Qivra Preferences → Permissions and choose Request Permissions for Microphone.");
    if (!speechRecognitionGranted)
        steps.emplace_back(
            "Install the on-device speech model (Debian package pocketsphinx-en-us).");
    return steps;
}

std::string MacGuidePermissionStatus::verbalDiagnosticsDetail() const {
    if (!accessibilityGranted)
        return "Needs Accessibility. Verbal guide does not require Microphone or Speech "
               "Recognition.";
    std::vector<std::string> sentences{"Accessibility granted.",
                                       overlayEnabled ? "Overlay on." : "Overlay off."};
    if (speakUnderPointerEnabled) sentences.emplace_back("Speak under pointer on.");
    if (explainHotkeyEnabled) sentences.emplace_back("Explain hotkey Super+Alt+E on.");
    sentences.emplace_back("TTS output needs no extra permission.");
    return joined(sentences, " ");
}

std::string MacGuidePermissionStatus::speechInputDiagnosticsDetail(bool pttActive,
                                                                   bool voiceWakeActive) const {
    if (!speechInputReady())
        return "Optional for verbal guide. Missing: " + joined(speechInputBlockers(), ", ") +
               ". Use Preferences → Permissions → Request Permissions.";
    return std::string("Ready for talking to Qivra. ") +
           (pttActive ? "Push-to-talk active" : "Push-to-talk off") + ". " +
           (voiceWakeActive ? "Voice Wake on" : "Voice Wake off") + ".";
}

}  // namespace qivra
