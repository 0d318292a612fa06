#include "platform/sim/SimSpeechPermissionProbe.h"

namespace qivra::platform {

SpeechAuthorization SimSpeechPermissionProbe::microphone() {
    std::lock_guard lock(mutex_);
    return microphone_;
}

SpeechAuthorization SimSpeechPermissionProbe::speechRecognition() {
    std::lock_guard lock(mutex_);
    return speech_;
}

void SimSpeechPermissionProbe::requestMicrophone(std::function<void(bool)> answer) {
    bool granted = false;
    {
        std::lock_guard lock(mutex_);
        if (microphone_ == SpeechAuthorization::notDetermined) {
            ++microphonePrompts_;
            microphone_ =
                allowMicrophone_ ? SpeechAuthorization::authorized : SpeechAuthorization::denied;
        }
        granted = microphone_ == SpeechAuthorization::authorized;
    }
    answer(granted);
}

void SimSpeechPermissionProbe::requestSpeechRecognition(
    std::function<void(SpeechAuthorization)> answer) {
    SpeechAuthorization state;
    {
        std::lock_guard lock(mutex_);
        if (speech_ == SpeechAuthorization::notDetermined) {
            ++speechPrompts_;
            speech_ = speechAnswer_;
        }
        state = speech_;
    }
    answer(state);
}

std::string SimSpeechPermissionProbe::microphoneRemedy() {
    return "Allow the microphone for Qivra Pro.";
}

std::string SimSpeechPermissionProbe::speechRecognitionRemedy() {
    return "Allow speech recognition for Qivra Pro.";
}

void SimSpeechPermissionProbe::setMicrophone(SpeechAuthorization state) {
    std::lock_guard lock(mutex_);
    microphone_ = state;
}

void SimSpeechPermissionProbe::setSpeechRecognition(SpeechAuthorization state) {
    std::lock_guard lock(mutex_);
    speech_ = state;
}

void SimSpeechPermissionProbe::answerPrompts(bool allowMicrophone, SpeechAuthorization speech) {
    std::lock_guard lock(mutex_);
    allowMicrophone_ = allowMicrophone;
    speechAnswer_ = speech;
}

int SimSpeechPermissionProbe::microphonePrompts() const {
    std::lock_guard lock(mutex_);
    return microphonePrompts_;
}

int SimSpeechPermissionProbe::speechPrompts() const {
    std::lock_guard lock(mutex_);
    return speechPrompts_;
}

}  // namespace qivra::platform
