#pragma once

#include "editor/speech/SpeechOutputBackend.h"

namespace qivra::editor {

// Speech from a cloud text-to-speech service. The services are not reached
// from this build yet: every utterance fails with the provider message.
class CloudTTSPlayer final : public SpeechOutputBackend {
public:
    static constexpr const char* unavailableMessage =
        "This provider is not available for that action.";

    bool isSpeaking() const override { return false; }
    void speak(const std::string&, const std::string&, int, float, SpeechCallbacks) override {
        throw SpeechOutputError(unavailableMessage);
    }
    void stop() override {}
};

}  // namespace qivra::editor
