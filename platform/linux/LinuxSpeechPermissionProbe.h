#pragma once

#include <filesystem>

#include "platform/audio/AudioDevices.h"
#include "platform/speech/SpeechPermissionProbe.h"

namespace qivra::platform {

// Linux never asks the user: the microphone may be used while the sound
// server offers a capture source, speech recognition while the on-device
// recognizer's model is installed. Requests answer the state at once.
class LinuxSpeechPermissionProbe final : public SpeechPermissionProbe {
public:
    static inline const std::filesystem::path defaultModel =
        "/usr/share/pocketsphinx/model/en-us/en-us";

    explicit LinuxSpeechPermissionProbe(AudioDevices& devices,
                                        std::filesystem::path model = defaultModel)
        : devices_(devices), model_(std::move(model)) {}

    SpeechAuthorization microphone() override;
    SpeechAuthorization speechRecognition() override;
    void requestMicrophone(std::function<void(bool granted)> answer) override;
    void requestSpeechRecognition(std::function<void(SpeechAuthorization)> answer) override;
    std::string microphoneRemedy() override;
    std::string speechRecognitionRemedy() override;

private:
    AudioDevices& devices_;
    std::filesystem::path model_;
};

}  // namespace qivra::platform
