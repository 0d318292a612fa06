#pragma once

#include <mutex>
#include <string>

#include "platform/speech/SpeechPermissionProbe.h"

namespace qivra::platform {

// Permissions a test sets, with prompts: a request while a permission is
// not determined counts a prompt and settles it with the scripted answer;
// any other request answers the stored state at once.
class SimSpeechPermissionProbe final : public SpeechPermissionProbe {
public:
    SpeechAuthorization microphone() override;
    SpeechAuthorization speechRecognition() override;
    void requestMicrophone(std::function<void(bool granted)> answer) override;
    void requestSpeechRecognition(std::function<void(SpeechAuthorization)> answer) override;
    std::string microphoneRemedy() override;
    std::string speechRecognitionRemedy() override;

    void setMicrophone(SpeechAuthorization state);
    void setSpeechRecognition(SpeechAuthorization state);
    // What the user answers the next prompts.
    void answerPrompts(bool allowMicrophone, SpeechAuthorization speech);
    int microphonePrompts() const;
    int speechPrompts() const;

private:
    mutable std::mutex mutex_;
    SpeechAuthorization microphone_ = SpeechAuthorization::authorized;
    SpeechAuthorization speech_ = SpeechAuthorization::authorized;
    bool allowMicrophone_ = true;
    SpeechAuthorization speechAnswer_ = SpeechAuthorization::authorized;
    int microphonePrompts_ = 0;
    int speechPrompts_ = 0;
};

}  // namespace qivra::platform
