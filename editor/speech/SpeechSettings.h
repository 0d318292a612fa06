#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings/UserDefaults.h"

namespace qivra::editor::speech_settings {

// The user-defaults keys of the speech services.
inline constexpr const char* interactionMode = "speechInteractionMode";
inline constexpr const char* speakCoachReplies = "speechSpeakCoachReplies";
inline constexpr const char* hotkeyID = "speechHotkeyID";
inline constexpr const char* hotkeyEnabled = "speechHotkeyEnabled";
inline constexpr const char* preferredVoice = "speechPreferredVoice";
inline constexpr const char* legacyVoice = "speechVoice";
inline constexpr const char* preferredRate = "speechPreferredRate";
inline constexpr const char* legacyRate = "speechRate";
inline constexpr const char* ttsProvider = "ttsProvider";
inline constexpr const char* sttProvider = "sttProvider";
inline constexpr const char* listenOnDevice = "listenOnDevice";
inline constexpr const char* inputMethod = "speechInputMethod";
inline constexpr const char* listenLanguage = "listenLanguage";
inline constexpr const char* listenDuration = "listenDuration";
inline constexpr const char* whisperModelPath = "whisperModelPath";
inline constexpr const char* whisperModelSize = "whisperModelSize";
inline constexpr const char* voiceWakeEnabled = "voiceWakeEnabled";
inline constexpr const char* voiceWakePhrase = "voiceWakePhrase";

// The text stored under `key`; a value of another kind reads as none.
std::optional<std::string> storedText(const platform::UserDefaults& defaults, std::string_view key);
// The voice spoken with until the user picks one: espeak-ng's American
// English. A stored voice this system lacks (such as "Samantha") speaks with
// the first en-US voice.
inline constexpr const char* defaultVoice = "English_(America)";
// "speechPreferredVoice" as text (empty counts), else "speechVoice", else
// `defaultVoice`.
std::string preferredVoiceName(const platform::UserDefaults& defaults);
// "speechPreferredRate" when above 0, held to the synthesizer's 80-400 and
// rounded half away from zero; else "speechRate" when at least 1; else 180.
int preferredSpeechRate(const platform::UserDefaults& defaults);
// Writes "apple", "apple" and true to the provider and on-device keys
// that hold no value at all; stored values of any kind stay.
void applyLaunchDefaults(platform::UserDefaults& defaults);

// The texts that tell the user why the product listens. A desktop build
// carries them itself; the check guards a build that lost one.
using UsageDescriptions = std::map<std::string, std::string>;
const UsageDescriptions& builtInUsageDescriptions();
// "NSMicrophoneUsageDescription", then "NSSpeechRecognitionUsageDescription",
// each when absent or empty in `table`.
std::vector<std::string> missingUsageDescriptions(const UsageDescriptions& table);

}  // namespace qivra::editor::speech_settings
