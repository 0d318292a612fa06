#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/audio/AudioFormat.h"

namespace qivra::platform {

// An installed synthesis voice. `quality`: 1 default, 2 enhanced, 3 premium.
struct SynthesisVoice {
    std::string name;
    std::string identifier;
    std::string language;  // "en-US"
    int quality = 1;

    bool operator==(const SynthesisVoice&) const = default;
};

struct SynthesisRequest {
    std::string text;
    std::string voiceIdentifier;  // empty: the synthesizer's own default
    int wordsPerMinute = 180;
};

// Text to speech as PCM, handed over while it is made. Not re-entrant:
// one synthesis at a time, on a worker (never the main thread).
class SpeechSynthesizer {
public:
    static constexpr int minimumWordsPerMinute = 80;
    static constexpr int maximumWordsPerMinute = 400;

    virtual ~SpeechSynthesizer() = default;
    virtual SeamStatus status() const = 0;
    virtual std::vector<SynthesisVoice> voices() = 0;
    virtual AudioFormat format() const = 0;
    // Calls `sink` with each stretch of samples in order; a `sink` answering
    // false ends the synthesis early. Nothing on success (an early end
    // included), else the reason it failed.
    virtual std::optional<std::string> synthesize(const SynthesisRequest& request,
                                                  const std::function<bool(PcmSamples)>& sink) = 0;
    // Frees the voice data loaded so far; the next call loads it again.
    // Between syntheses only.
    virtual void releaseModels() {}
};

}  // namespace qivra::platform
