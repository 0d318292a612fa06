#include "plugins/files-system/speech/SpeechPlugin.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

#include "platform/text/Graphemes.h"
#include "platform/text/Trim.h"
#include "plugins/files-system/file-operations/FirstNonEmptyString.h"
#include "plugins/input-text-scripts/CommandParameters.h"

namespace qivra::plugins {

namespace {

// Every accepted name with its canonical name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 20> commandNames{{
    {"speak", "speak"},
    {"speakText", "speak"},
    {"say", "speak"},
    {"speakClipboard", "speakClipboard"},
    {"clipboard", "speakClipboard"},
    {"cancelSpeech", "cancelSpeech"},
    {"stopSpeech", "cancelSpeech"},
    {"stopSpeaking", "cancelSpeech"},
    {"startListening", "startListening"},
    {"listen", "startListening"},
    {"stopListening", "stopListening"},
    {"toggleListen", "toggleListen"},
    {"toggleListening", "toggleListen"},
    {"startVoiceWake", "startVoiceWake"},
    {"wake", "startVoiceWake"},
    {"stopVoiceWake", "stopVoiceWake"},
    {"toggleWake", "toggleWake"},
    {"toggleVoiceWake", "toggleWake"},
    {"setVoice", "setVoice"},
    {"setRate", "setRate"},
}};

constexpr std::array<std::string_view, 11> codeNames{
    "speak",         "speakClipboard", "cancelSpeech",   "startListening",
    "stopListening", "toggleListen",   "startVoiceWake", "stopVoiceWake",
    "toggleWake",    "setVoice",       "setRate"};

constexpr std::array<std::pair<std::string_view, std::string_view>, 6> listeningMessages{{
    {"startListening",
     "Started listening to the default microphone of the sound server (PulseAudio or PipeWire)."},
    {"stopListening", "Stopped listening."},
    {"toggleListen", "Toggled listening."},
    {"startVoiceWake", "Started voice wake. Say the wake phrase (Hey Qivra)."},
    {"stopVoiceWake", "Stopped voice wake."},
    {"toggleWake", "Toggled voice wake."},
}};

constexpr const char* enterText = "Enter the text to speak.";
constexpr const char* enterVoice = "Enter a voice name, for example English_(America).";
constexpr const char* enterRate = "Enter a speaking rate in words per minute (80-400).";

std::optional<double> durationAt(const AnyCodableMap& data, std::string_view key) {
    const AnyCodable* value = parameter(data, key);
    return value ? value->doubleValue() : std::nullopt;
}

bool isListening(std::string_view command) {
    for (const auto& [name, message] : listeningMessages)
        if (name == command) return true;
    return false;
}

// Why `seam` cannot be used now; nothing when it can, or when there is none to ask.
template <class Seam>
std::optional<std::string> unusable(const Seam* seam) {
    if (seam == nullptr) return std::nullopt;
    const platform::SeamStatus status = seam->status();
    if (status.usable()) return std::nullopt;
    return status.message;
}

// Listening commands that may start the microphone: a toggle while nothing
// could record turns it on.
bool mayStartListening(std::string_view command) {
    return command == "startListening" || command == "toggleListen" ||
           command == "startVoiceWake" || command == "toggleWake";
}

std::string shown(const std::string& text) {
    if (!platform::hasMoreGraphemesThan(text, SpeechPlugin::shownCharacters)) return text;
    return platform::graphemePrefix(text, SpeechPlugin::shownCharacters) + "…";
}

}  // namespace

const std::set<std::string>& SpeechPlugin::knownSubActions() {
    static const std::set<std::string> names(codeNames.begin(), codeNames.end());
    return names;
}

std::string SpeechPlugin::subAction(std::int64_t code) {
    return code >= 1 && code <= 10 ? std::string(codeNames[static_cast<std::size_t>(code)])
                                   : "speak";
}

std::string SpeechPlugin::resolvedSubAction(const AnyCodableMap& data) {
    const std::string name =
        platform::trimmedWhitespace(stringParameter(data, "subAction").value_or(""));
    for (const auto& [accepted, canonical] : commandNames)
        if (accepted == name) return std::string(canonical);
    if (const auto code = firstInteger(data, {"actionType", "Action"})) return subAction(*code);
    return name.empty() ? "speak" : name;
}

std::string SpeechPlugin::speakText(const AnyCodableMap& data) {
    return firstNonEmptyString(data, {"text", "Text", "message"});
}

std::string SpeechPlugin::voiceName(const AnyCodableMap& data) {
    return firstNonEmptyString(data, {"voice", "Voice"});
}

std::optional<std::int64_t> SpeechPlugin::rateValue(const AnyCodableMap& data) {
    if (const auto rate = firstInteger(data, {"rate", "Rate"})) return rate;
    std::optional<std::string> text = stringParameter(data, "rate");
    if (!text) text = stringParameter(data, "Rate");
    if (!text) return std::nullopt;
    std::string trimmed = platform::trimmedWhitespace(*text);
    if (trimmed.empty()) return std::nullopt;
    // Integers went through intValue above; what is left is read as a
    // number and truncated.
    if (trimmed.front() == '+') trimmed.erase(0, 1);
    double number = 0;
    const auto [end, error] =
        std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), number);
    if (error != std::errc() || end != trimmed.data() + trimmed.size() || !std::isfinite(number))
        return std::nullopt;
    const double whole = std::trunc(number);
    // 2^63 is the first double past the 64-bit range.
    if (whole >= 9223372036854775808.0 || whole < -9223372036854775808.0) return std::nullopt;
    return static_cast<std::int64_t>(whole);
}

std::optional<double> SpeechPlugin::durationValue(const AnyCodableMap& data) {
    if (const auto duration = durationAt(data, "duration")) return duration;
    return durationAt(data, "timeout");
}

std::optional<std::string> SpeechPlugin::validate(const AnyCodableMap& data) const {
    const std::string command = resolvedSubAction(data);
    if (command == "speak") {
        if (speakText(data).empty()) return enterText;
    } else if (command == "setVoice") {
        if (voiceName(data).empty()) return enterVoice;
    } else if (command == "setRate") {
        const auto rate = rateValue(data);
        if (!rate) return enterRate;
        if (*rate < 80 || *rate > 400)
            return "Speaking rate must be between 80 and 400 words per minute.";
    } else if (!knownSubActions().contains(command)) {
        return "Unknown speech command. Choose one from the menu.";
    }
    return std::nullopt;
}

PluginResult SpeechPlugin::execute(const AnyCodableMap& data, std::stop_token) {
    if (auto message = validate(data)) return PluginResult::failure(*message);
    const std::string command = resolvedSubAction(data);
    const bool speaks = command == "speak" || command == "speakClipboard";
    if (const auto problem = speaks                       ? unusable(audio_.output)
                             : mayStartListening(command) ? unusable(audio_.input)
                                                          : std::nullopt)
        return PluginResult::failure(*problem);
    platform::UserInfo info{{"action", command}};
    std::string message;
    auto speaking = [&](std::string text) {
        info["text"] = std::move(text);
        if (const std::string voice = voiceName(data); !voice.empty()) info["voice"] = voice;
        if (const auto rate = rateValue(data)) info["rate"] = *rate;
    };
    if (command == "speak") {
        const std::string text = speakText(data);
        if (text.empty()) return PluginResult::failure(enterText);
        speaking(text);
        message = "Speaking: " + shown(text);
    } else if (command == "speakClipboard") {
        const std::string text = platform::trimmedWhitespace(clipboard_.text().value_or(""));
        if (text.empty()) return PluginResult::failure("Clipboard is empty or not text.");
        speaking(text);
        message = "Speaking the clipboard: " + shown(text);
    } else if (command == "cancelSpeech") {
        message = "Stopped speaking.";
    } else if (command == "setVoice") {
        const std::string voice = voiceName(data);
        if (voice.empty()) return PluginResult::failure(enterVoice);
        info["voice"] = voice;
        message = "The voice for later Speak commands is now " + voice + ".";
    } else if (command == "setRate") {
        const auto rate = rateValue(data);
        if (!rate) return PluginResult::failure(enterRate);
        info["rate"] = *rate;
        message = "The speaking rate is now " + std::to_string(*rate) + " words per minute.";
    } else if (isListening(command)) {
        if (const auto duration = durationValue(data); duration && *duration > 0)
            info["duration"] = *duration;
        for (const auto& [name, text] : listeningMessages)
            if (name == command) message = text;
    }
    if (main_.isMainThread()) {
        notifications_.post(notificationName, info);
    } else {
        main_.post([&notifications = notifications_, info] {
            notifications.post(notificationName, info);
        });
    }
    return PluginResult::successWithOutput(message);
}

}  // namespace qivra::plugins
