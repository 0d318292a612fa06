#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "editor/speech/CloudSpeech.h"
#include "editor/speech/SpeechOutputBackend.h"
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
    ~CloudTTSPlayer() override;

    bool isSpeaking() const override { return state_->inFlight.has_value(); }
    void speak(const std::string& text, const std::string& voice, int rate, float volume,
               SpeechCallbacks callbacks) override;
    void stop() override;

private:
    struct Utterance {
        std::uint64_t id = 0;
        std::stop_source stop;
        SpeechCallbacks callbacks;
    };
    struct State {
        std::uint64_t lastID = 0;
        std::optional<Utterance> inFlight;
        std::function<void(const std::string&)> addSystemMessage;
    };
    enum class Report { started, finished, failed };
    static void deliver(const std::weak_ptr<State>& weak, std::uint64_t id, Report report,
                        const std::string& message);
    // On a worker: fetches, decodes and plays one utterance.
    void produce(std::uint64_t id, std::stop_token stop, const std::string& text,
                 const std::string& voice, float volume);

    Dependencies d_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
    // Last: its destruction waits for the utterance in flight to give up.
    platform::SerialQueue worker_{d_.workers};
};

}  // namespace qivra::editor
