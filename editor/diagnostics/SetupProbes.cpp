#include "editor/diagnostics/SetupProbes.h"

namespace qivra::editor {

namespace {

constexpr const char* noSpeechText = "Speech is not available in this program.";

}  // namespace

DiagnosticReadings probeDiagnostics(const SetupProbes& probes) {
    using platform::SpeechAuthorization;
    DiagnosticReadings readings;
    readings.accessibilityGranted = probes.accessibility.isTrusted();
    if (auto* speech = probes.speech) {
        readings.microphoneGranted = speech->microphone() == SpeechAuthorization::authorized;
        readings.speechRecognitionGranted =
            speech->speechRecognition() == SpeechAuthorization::authorized;
        if (!readings.microphoneGranted) readings.microphoneRemedy = speech->microphoneRemedy();
        if (!readings.speechRecognitionGranted)
            readings.speechRecognitionRemedy = speech->speechRecognitionRemedy();
    } else {
        readings.microphoneRemedy = readings.speechRecognitionRemedy = noSpeechText;
    }
    readings.screenCaptureGranted = probes.desktop.canCaptureScreen();
    return readings;
}

std::array<std::function<PermissionReading()>, 5> permissionProbes(const SetupProbes& probes) {
    using platform::SpeechAuthorization;
    const auto* p = &probes;
    return {[p] {
                return PermissionReading{p->accessibility.isTrusted(), {}};
            },
            [p] {
                return PermissionReading{p->desktop.canCaptureScreen(), {}};
            },
            [p] {
                if (!p->speech) return PermissionReading{false, {}};
                return PermissionReading{p->speech->microphone() == SpeechAuthorization::authorized,
                                         {}};
            },
            [p] {
                if (!p->speech) return PermissionReading{false, noSpeechText};
                const bool granted =
                    p->speech->speechRecognition() == SpeechAuthorization::authorized;
                return PermissionReading{
                    granted, granted ? std::string() : p->speech->speechRecognitionRemedy()};
            },
            [p] {
                return PermissionReading{
                    p->keyring && p->keyring->access() == platform::KeyringAccess::open, {}};
            }};
}

SupportMachineFacts readMachineFacts(const SetupProbes& probes) {
    return {probes.operatingSystem, probes.architecture,
            probes.keyboard.currentLayoutID().value_or("unknown"), probes.accessibility.isTrusted(),
            probes.keyboard.capsLockOn().value_or(false)};
}

}  // namespace qivra::editor
