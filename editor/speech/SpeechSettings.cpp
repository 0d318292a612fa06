#include "editor/speech/SpeechSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/speech/SpeechSynthesizer.h"

namespace qivra::editor::speech_settings {

std::optional<std::string> storedText(const platform::UserDefaults& defaults,
                                      std::string_view key) {
    const auto value = defaults.value(key);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

std::string preferredVoiceName(const platform::UserDefaults& defaults) {
    if (auto voice = storedText(defaults, preferredVoice)) return *voice;
    if (auto voice = storedText(defaults, legacyVoice)) return *voice;
    return defaultVoice;
}

int preferredSpeechRate(const platform::UserDefaults& defaults) {
    const double preferred = defaults.doubleValue(preferredRate);
    // A non-finite or huge stored rate is held to what the synthesizer can
    // speak before it is rounded, so the conversion cannot overflow.
    if (preferred > 0 || std::isinf(preferred))
        return int(std::lround(
            std::clamp(preferred, double(platform::SpeechSynthesizer::minimumWordsPerMinute),
                       double(platform::SpeechSynthesizer::maximumWordsPerMinute))));
    const std::int64_t legacy = defaults.integerValue(legacyRate);
    return legacy < 1 ? 180 : int(std::min<std::int64_t>(legacy, 100000));
}

void applyLaunchDefaults(platform::UserDefaults& defaults) {
    const std::pair<const char*, nlohmann::json> values[] = {
        {sttProvider, "apple"}, {ttsProvider, "apple"}, {listenOnDevice, true}};
    for (const auto& [key, value] : values)
        if (!defaults.value(key)) defaults.setValue(key, value);
}

const UsageDescriptions& builtInUsageDescriptions() {
    static const UsageDescriptions table{
        {"NSMicrophoneUsageDescription",
         "Qivra Pro listens to the microphone while you dictate, talk to the coach or "
         "use the wake phrase."},
        {"NSSpeechRecognitionUsageDescription",
         "Qivra Pro turns what you say into text for dictation and voice commands."},
    };
    return table;
}

std::vector<std::string> missingUsageDescriptions(const UsageDescriptions& table) {
    std::vector<std::string> missing;
    for (const char* key :
         {"NSMicrophoneUsageDescription", "NSSpeechRecognitionUsageDescription"}) {
        const auto found = table.find(key);
        if (found == table.end() || found->second.empty()) missing.emplace_back(key);
    }
    return missing;
}

}  // namespace qivra::editor::speech_settings
