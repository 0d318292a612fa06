#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "models/commands/ActionPlugin.h"
#include "platform/audio/AudioInput.h"
#include "platform/audio/AudioOutput.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/notifications/NotificationCenter.h"
#include "platform/time/MainQueue.h"

namespace qivra::plugins {

// What plays speech and what listening records from; none: not asked.
struct SpeechAudio {
    const platform::AudioOutput* output = nullptr;
    const platform::AudioInput* input = nullptr;
};

// "SpeechAction": speaks nothing itself. It checks a speech or listening
// command and posts it as the notification "qvSpeechPluginAction" on the
// main thread (at once there, else queued without waiting); the
// application hands it to the speech manager. A command that speaks, or
// starts listening, fails with the reason when the sound server cannot
// play, or record, now. Any thread. The wake-phrase helpers are pure and
// may be called from any thread.
class SpeechPlugin final : public ActionPlugin {
public:
    static constexpr const char* className = "SpeechAction";
    static constexpr const char* notificationName = "qvSpeechPluginAction";
    // Characters of the spoken text a result shows before "…".
    static constexpr std::size_t shownCharacters = 120;

    SpeechPlugin(platform::NotificationCenter& notifications, platform::MainQueue& main,
                 platform::Clipboard& clipboard, SpeechAudio audio = {})
        : notifications_(notifications), main_(main), clipboard_(clipboard), audio_(audio) {}

    std::string_view pluginClass() const override { return className; }
    PluginResult execute(const AnyCodableMap& data, std::stop_token stop) override;
    std::optional<std::string> validate(const AnyCodableMap& data) const override;
    bool requiresAccessibility(const AnyCodableMap&) const override { return false; }

    // The eleven canonical command names.
    static const std::set<std::string>& knownSubActions();
    // The canonical name of a command; a name that is no command passes
    // through unchanged (and fails validation).
    static std::string resolvedSubAction(const AnyCodableMap& data);
    static std::string subAction(std::int64_t code);
    static std::string speakText(const AnyCodableMap& data);
    static std::string voiceName(const AnyCodableMap& data);
    // Words per minute: an integer, or a decimal text (whole or with a
    // fraction, truncated); nothing for other text, and for a number that
    // is not finite or does not fit 64 bits.
    static std::optional<std::int64_t> rateValue(const AnyCodableMap& data);
    // Seconds of listening from a number or flag under "duration", else
    // "timeout"; text is never read.
    static std::optional<double> durationValue(const AnyCodableMap& data);

    static std::vector<std::string> wakeWordVariants(const std::string& configuredPhrase);
    static std::vector<std::string> wakeContextualStrings(const std::string& configuredPhrase);
    // Lower case, every character that is neither a word character nor
    // white space made a space, runs of white space made one space, trimmed.
    static std::string normalizeWakeHeardText(const std::string& text);
    static bool matchesWakePhrase(const std::string& heard, const std::string& configuredPhrase);

private:
    platform::NotificationCenter& notifications_;
    platform::MainQueue& main_;
    platform::Clipboard& clipboard_;
    SpeechAudio audio_;
};

}  // namespace qivra::plugins
