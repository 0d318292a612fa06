#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "editor/speech/SpeechOutputBackend.h"
#include "platform/audio/AudioOutput.h"
#include "platform/speech/SpeechSynthesizer.h"
#include "platform/time/BackgroundQueue.h"
#include "platform/time/MainQueue.h"
#include "platform/time/SerialQueue.h"

namespace qivra::editor {

// Speech through the desktop's synthesizer, streamed to the default output
// as it is made. Synthesis runs on one serial worker (the synthesizer is
// not re-entrant); the callbacks come back on the main queue. The start is
// reported as the first audio goes to the device, the end once the device
// has played it all. Main thread, except where a member says otherwise.
class SystemSpeechOutputBackend final : public SpeechOutputBackend {
public:
    SystemSpeechOutputBackend(platform::SpeechSynthesizer& synthesizer,
                              platform::AudioOutput& output, platform::MainQueue& mainQueue,
                              platform::BackgroundQueue& workers);
    // Stops the utterance in flight and waits for the worker.
    ~SystemSpeechOutputBackend() override;

    bool isSpeaking() const override { return state_->inFlight.has_value(); }
    void speak(const std::string& text, const std::string& voice, int rate, float volume,
               SpeechCallbacks callbacks) override;
    void stop() override;

    // The voice `text` names among `voices`: by name (of several, the best
    // quality, else the first), else by identifier; else the "en-US" voice;
    // else none (the synthesizer's own default). Any thread.
    static std::optional<platform::SynthesisVoice> resolveVoice(
        const std::vector<platform::SynthesisVoice>& voices, const std::string& text);

private:
    struct Utterance {
        std::uint64_t id = 0;
        std::stop_source stop;
        SpeechCallbacks callbacks;
    };
    // Main-thread state; queued reports hold it weakly.
    struct State {
        std::uint64_t lastID = 0;
        std::optional<Utterance> inFlight;
    };
    enum class Report { started, finished, failed };
    static void deliver(const std::weak_ptr<State>& weak, std::uint64_t id, Report report,
                        const std::string& message);
    // On the worker: synthesizes and plays one utterance.
    void produce(std::uint64_t id, std::stop_token stop, const std::string& text,
                 const std::string& voice, int rate, float volume);

    platform::SpeechSynthesizer& synthesizer_;
    platform::AudioOutput& output_;
    platform::MainQueue& mainQueue_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
    platform::SerialQueue worker_;
};

}  // namespace qivra::editor
