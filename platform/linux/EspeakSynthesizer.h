#pragma once

#include "platform/speech/SpeechSynthesizer.h"

namespace qivra::platform {

// Speech from the espeak-ng library: its voices (each of quality 1), words
// per minute held to 80-400, 16-bit mono PCM at the library's rate handed
// over as it is made. The library, initialised on first use, is one per
// process and not re-entrant: every call of every instance takes one
// process-wide lock.
class EspeakSynthesizer final : public SpeechSynthesizer {
public:
    SeamStatus status() const override;
    std::vector<SynthesisVoice> voices() override;
    AudioFormat format() const override;
    std::optional<std::string> synthesize(const SynthesisRequest& request,
                                          const std::function<bool(PcmSamples)>& sink) override;
    // Ends the library, freeing its phoneme data and dictionaries; the next
    // call initialises it again.
    void releaseModels() override;
};

}  // namespace qivra::platform
