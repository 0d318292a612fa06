#pragma once

#include <functional>
#include <string>

#include "platform/Backend.h"

namespace qivra::platform {

// Whether the user or the system lets the product listen.
enum class SpeechAuthorization { notDetermined, denied, restricted, authorized };

// Microphone and speech-recognition permission. A desktop that never asks
// answers from what is there (a capture source, the recognizer's model) and
// requests answer at once; `notDetermined` only where a prompt exists.
// Queries from any thread; answers arrive on any thread.
class SpeechPermissionProbe {
public:
    virtual ~SpeechPermissionProbe() = default;
    virtual SpeechAuthorization microphone() = 0;
    virtual SpeechAuthorization speechRecognition() = 0;
    virtual void requestMicrophone(std::function<void(bool granted)> answer) = 0;
    virtual void requestSpeechRecognition(std::function<void(SpeechAuthorization)> answer) = 0;
    // What the user can do while a permission is missing, one sentence.
    virtual std::string microphoneRemedy() = 0;
    virtual std::string speechRecognitionRemedy() = 0;
};

}  // namespace qivra::platform
