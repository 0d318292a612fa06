#include "mcp/tools/PermissionTool.h"

#include "platform/text/CaseInsensitive.h"

namespace qivra::mcp {

namespace {

using platform::SpeechAuthorization;

constexpr const char* validValues =
    "Valid values: accessibility, screen_recording, microphone, speech_recognition";

struct Permission {
    const char* key;
    const char* requiredFor;
    const char* howToGrant;
};

constexpr Permission accessibility{
    "accessibility", "Keyboard/mouse control, UI element reading, app control, menu clicking",
    "Turn on assistive technologies (the AT-SPI bus) in the desktop settings"};
constexpr Permission screenRecording{"screen_recording", "Screenshots, screen capture",
                                     "Run in an X11 session and pass DISPLAY to the MCP server"};
constexpr Permission microphone{"microphone", "Speech-to-text (listen tool)",
                                "Connect a microphone and run PipeWire or PulseAudio"};
// How to grant it is the listening recognizer's own remedy.
constexpr Permission speechRecognition{"speech_recognition", "Speech-to-text (listen tool)",
                                       "Install the model of the speech recognizer"};

std::string statusWord(SpeechAuthorization status) {
    switch (status) {
        case SpeechAuthorization::notDetermined:
            return "not_determined";
        case SpeechAuthorization::restricted:
            return "restricted";
        case SpeechAuthorization::denied:
            return "denied";
        case SpeechAuthorization::authorized:
            return "authorized";
    }
    return "unknown";
}

nlohmann::json entry(const Permission& permission, bool granted) {
    return {{"granted", granted},
            {"required_for", permission.requiredFor},
            {"how_to_grant", permission.howToGrant}};
}

}  // namespace

ToolResult PermissionTool::checkPermissions(const ToolArguments&) {
    const auto access = setup_.accessibility.status();
    const bool trusted = access.usable();
    const bool capture = setup_.desktop.canCaptureScreen();
    const auto mic = setup_.speech.microphone();
    const auto speech = setup_.speech.speechRecognition();
    nlohmann::json permissions = {{accessibility.key, entry(accessibility, trusted)},
                                  {screenRecording.key, entry(screenRecording, capture)}};
    if (!trusted) permissions[accessibility.key]["reason"] = access.message;
    permissions[microphone.key] = entry(microphone, mic == SpeechAuthorization::authorized);
    permissions[microphone.key]["status"] = statusWord(mic);
    permissions[speechRecognition.key] =
        entry(speechRecognition, speech == SpeechAuthorization::authorized);
    permissions[speechRecognition.key]["status"] = statusWord(speech);
    if (speech != SpeechAuthorization::authorized)
        permissions[speechRecognition.key]["how_to_grant"] =
            setup_.speech.speechRecognitionRemedy();
    int granted = 0;
    for (const auto& [key, value] : permissions.items())
        granted += value["granted"].get<bool>() ? 1 : 0;
    std::string summary = std::to_string(granted) + "/4 permissions granted";
    nlohmann::json result = {{"permissions", permissions}, {"all_granted", granted == 4}};
    if (setup_.sessionLimit) {
        summary += ". " + *setup_.sessionLimit;
        result["display_session"] = {{"type", "wayland"}, {"limit", *setup_.sessionLimit}};
    }
    result["summary"] = summary;
    return toolJsonResult(result);
}

ToolResult PermissionTool::requestPermission(const ToolArguments& arguments) {
    const auto given = stringArgument("permission", arguments);
    if (!given)
        return toolErrorResult(std::string("Required parameter: permission. ") + validValues,
                               "TOOL_FAILED");
    auto key = platform::lowercased(*given);
    if (key == "speech") key = speechRecognition.key;
    auto remedy = [](const Permission& permission) {
        return std::string(" ") + permission.howToGrant + ".";
    };
    if (key == accessibility.key) {
        if (setup_.accessibility.isTrusted())
            return toolTextResult("Accessibility permission is already granted.");
        setup_.desktop.enableAccessibilityBus();
        // Asked again: switching assistive technologies on may have been all it took.
        const auto now = setup_.accessibility.status();
        if (now.usable())
            return toolTextResult(
                "Accessibility permission granted: assistive technologies are now on.");
        return toolTextResult("Accessibility permission requested. " + now.message);
    }
    if (key == screenRecording.key) {
        if (setup_.desktop.canCaptureScreen())
            return toolTextResult("Screen Recording permission is already granted.");
        return toolTextResult("Screen Recording permission requested." + remedy(screenRecording));
    }
    if (key == microphone.key) {
        const auto status = setup_.speech.microphone();
        if (status == SpeechAuthorization::authorized)
            return toolTextResult("Microphone permission is already granted.");
        return toolTextResult("Microphone permission status: " + statusWord(status) + "." +
                              remedy(microphone));
    }
    if (key == speechRecognition.key) {
        const auto status = setup_.speech.speechRecognition();
        if (status == SpeechAuthorization::authorized)
            return toolTextResult("Speech Recognition permission is already granted.");
        return toolTextResult("Speech Recognition permission status: " + statusWord(status) + ". " +
                              setup_.speech.speechRecognitionRemedy());
    }
    return toolErrorResult("Unknown permission: '" + *given + "'. " + validValues, "TOOL_FAILED");
}

}  // namespace qivra::mcp
