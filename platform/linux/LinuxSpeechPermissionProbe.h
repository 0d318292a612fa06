#pragma once

#include <string>

#include "platform/audio/AudioDevices.h"
#include "platform/speech/SpeechPermissionProbe.h"
#include "platform/speech/SpeechRecognizer.h"

namespace qivra::platform {

// Linux never asks the user: the microphone may be used while the sound
// server offers a capture source, speech recognition while `listening`, the
// recognizer that program really listens with, can recognize `language`
// (its model is installed). Requests answer the state at once.
class LinuxSpeechPermissionProbe final : public SpeechPermissionProbe {
public:
    LinuxSpeechPermissionProbe(AudioDevices& devices, SpeechRecognizer& listening,
                               std::string language = "en-US")
        : devices_(devices), listening_(listening), language_(std::move(language)) {}

    SpeechAuthorization microphone() override;
    SpeechAuthorization speechRecognition() override;
    void requestMicrophone(std::function<void(bool granted)> answer) override;
    void requestSpeechRecognition(std::function<void(SpeechAuthorization)> answer) override;
    std::string microphoneRemedy() override;
    std::string speechRecognitionRemedy() override;

private:
    AudioDevices& devices_;
    SpeechRecognizer& listening_;
    const std::string language_;
};

}  // namespace qivra::platform
