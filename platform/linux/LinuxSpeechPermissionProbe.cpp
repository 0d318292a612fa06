#include "platform/linux/LinuxSpeechPermissionProbe.h"

#include <algorithm>

namespace qivra::platform {

SpeechAuthorization LinuxSpeechPermissionProbe::microphone() {
    const auto listed = devices_.list();
    const auto* list = std::get_if<AudioDeviceList>(&listed);
    const bool source = list && std::any_of(list->devices.begin(), list->devices.end(),
                                            [](const auto& d) { return d.inputChannels > 0; });
    return source ? SpeechAuthorization::authorized : SpeechAuthorization::restricted;
}

SpeechAuthorization LinuxSpeechPermissionProbe::speechRecognition() {
    return listening_.isAvailable(language_) ? SpeechAuthorization::authorized
                                             : SpeechAuthorization::restricted;
}

void LinuxSpeechPermissionProbe::requestMicrophone(std::function<void(bool)> answer) {
    answer(microphone() == SpeechAuthorization::authorized);
}

void LinuxSpeechPermissionProbe::requestSpeechRecognition(
    std::function<void(SpeechAuthorization)> answer) {
    answer(speechRecognition());
}

std::string LinuxSpeechPermissionProbe::microphoneRemedy() {
    const auto listed = devices_.list();
    if (const auto* failure = std::get_if<std::string>(&listed)) return *failure;
    return "The sound server offers no microphone: connect one or pick it in the sound settings.";
}

std::string LinuxSpeechPermissionProbe::speechRecognitionRemedy() {
    return listening_.unavailableReason(language_);
}

}  // namespace qivra::platform
