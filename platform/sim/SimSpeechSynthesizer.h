#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/speech/SpeechSynthesizer.h"

namespace qivra::platform {

// A synthesizer whose speech is a steady tone: each word lasts one
// minute divided by the words per minute, at 22,050 Hz, handed over in
// 1,024-sample stretches. Records every request.
class SimSpeechSynthesizer final : public SpeechSynthesizer {
public:
    static constexpr std::int16_t amplitude = 8000;

    SeamStatus status() const override;
    std::vector<SynthesisVoice> voices() override;
    AudioFormat format() const override { return {22050, 1}; }
    std::optional<std::string> synthesize(const SynthesisRequest& request,
                                          const std::function<bool(PcmSamples)>& sink) override;
    void releaseModels() override;

    void setVoices(std::vector<SynthesisVoice> voices);
    std::vector<SynthesisRequest> requests() const;
    // Test driver: synthesis fails with `reason` (none: works again).
    void fail(std::optional<std::string> reason);
    // Whether voice data is loaded: from the first listing or synthesis
    // until it is released.
    bool holdsModel() const;

private:
    mutable std::mutex mutex_;
    std::vector<SynthesisVoice> voices_;
    std::vector<SynthesisRequest> requests_;
    std::optional<std::string> failure_;
    bool holdsModel_ = false;
};

}  // namespace qivra::platform
