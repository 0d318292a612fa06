#pragma once

#include <functional>
#include <string>

#include "editor/speech/CloudSpeech.h"
#include "editor/speech/SpeechOutputBackend.h"
#include "editor/speech/UtteranceTracker.h"
#include "platform/audio/AudioOutput.h"
#include "platform/time/BackgroundQueue.h"
#include "platform/time/MainQueue.h"
#include "platform/time/SerialQueue.h"

namespace qivra::editor {

// Speech from a cloud text-to-speech service: the audio is requested
// (synthesizeCloudSpeech), decoded and played on the default output, all
// on a worker; the callbacks come back on the main queue. A failure ends
// the utterance as stopped (onFinish(true)) and leaves one notice,
// "⚠️ Speech output failed: " and the reason; `speak` itself never throws.
// The audio of an utterance that was stopped or replaced meanwhile is
// dropped and never reaches a newer utterance's callbacks. Main thread.
class CloudTTSPlayer final : public SpeechOutputBackend {
public:
    static constexpr const char* failurePrefix = "⚠️ Speech output failed: ";

    struct Dependencies {
        platform::MainQueue& mainQueue;
        platform::BackgroundQueue& workers;
        platform::AudioOutput& output;
        // None: the services are not set up and every utterance fails.
        const CloudSpeechServices* services;
        std::function<void(const std::string&)> addSystemMessage;
    };

    explicit CloudTTSPlayer(Dependencies dependencies);

    bool isSpeaking() const override { return utterances_.isSpeaking(); }
    void speak(const std::string& text, const std::string& voice, int rate, float volume,
               SpeechCallbacks callbacks) override;
    void stop() override;

private:
    using Report = UtteranceTracker::Report;
    // On a worker: fetches, decodes and plays one utterance.
    void produce(const UtteranceTracker::Ticket& ticket, const std::string& text,
                 const std::string& voice, float volume);

    Dependencies d_;
    // Its destruction waits for the utterance in flight to give up...
    platform::SerialQueue worker_{d_.workers};
    // ...which this, destroyed first, has asked to stop.
    UtteranceTracker utterances_;
};

}  // namespace qivra::editor
