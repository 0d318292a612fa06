#include "editor/diagnostics/SetupProbes.h"

namespace qivra::editor {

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
        readings.microphoneRemedy = readings.speechRecognitionRemedy =
            "Speech is not available in this program.";
    }
    readings.screenCaptureGranted = probes.desktop.canCaptureScreen();
    return readings;
}

SupportMachineFacts readMachineFacts(const SetupProbes& probes) {
    return {probes.operatingSystem, probes.architecture,
            probes.keyboard.currentLayoutID().value_or("unknown"), probes.accessibility.isTrusted(),
            probes.keyboard.capsLockOn().value_or(false)};
}

}  // namespace qivra::editor
