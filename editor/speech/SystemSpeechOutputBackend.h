#pragma once

#include <optional>
#include <string>
#include <vector>

#include "editor/speech/SpeechOutputBackend.h"
#include "editor/speech/UtteranceTracker.h"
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

    bool isSpeaking() const override { return utterances_.isSpeaking(); }
    void speak(const std::string& text, const std::string& voice, int rate, float volume,
               SpeechCallbacks callbacks) override;
    void stop() override;

    // The voice `text` names among `voices`: by name (of several, the best
    // quality, else the first), else by identifier; else the "en-US" voice;
    // else none (the synthesizer's own default). Any thread.
    static std::optional<platform::SynthesisVoice> resolveVoice(
        const std::vector<platform::SynthesisVoice>& voices, const std::string& text);

private:
    using Report = UtteranceTracker::Report;
    // On the worker: synthesizes and plays one utterance.
    void produce(const UtteranceTracker::Ticket& ticket, const std::string& text,
                 const std::string& voice, int rate, float volume);

    platform::SpeechSynthesizer& synthesizer_;
    platform::AudioOutput& output_;
    // Its destruction waits for the utterance in flight to give up...
    platform::SerialQueue worker_;
    // ...which this, destroyed first, has asked to stop.
    UtteranceTracker utterances_;
};

}  // namespace qivra::editor
