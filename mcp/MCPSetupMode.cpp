#include "mcp/MCPSetupMode.h"

#include <fstream>
#include <string>

namespace qivra::mcp {

SpeechAuthorization LinuxSetupProbe::speechRecognition() {
    return SpeechAuthorization::authorized;
}

MicrophoneAccess LinuxSetupProbe::microphone() {
    // ALSA lists every PCM device, with "capture 1" on those that record.
    std::ifstream devices("/proc/asound/pcm");
    for (std::string line; std::getline(devices, line);)
        if (line.find("capture") != std::string::npos) return MicrophoneAccess::granted;
    return MicrophoneAccess::noDevice;
}

int runPermissionSetup(std::ostream& out, SetupPermissionProbe& probe, platform::Sleeper& sleeper) {
    out << "QivraProMCP Permission Setup\n"
        << "===========================\n"
        << "\n"
        << "Requesting permissions needed for speech-to-text (listen tool)...\n"
        << "Please click 'Allow' on each dialog that appears.\n"
        << "\n";
    switch (probe.speechRecognition()) {
        case SpeechAuthorization::notDetermined:
            out << "⏳ Speech Recognition: still not determined\n";
            break;
        case SpeechAuthorization::denied:
            out << "❌ Speech Recognition: DENIED — enable in System Settings → Privacy & "
                   "Security → Speech Recognition\n";
            break;
        case SpeechAuthorization::restricted:
            out << "⚠️  Speech Recognition: RESTRICTED by system policy\n";
            break;
        case SpeechAuthorization::authorized:
            out << "✅ Speech Recognition: GRANTED\n";
            break;
        case SpeechAuthorization::unknown:
            out << "❓ Speech Recognition: unknown status\n";
            break;
    }
    switch (probe.microphone()) {
        case MicrophoneAccess::granted:
            out << "✅ Microphone: GRANTED\n";
            break;
        case MicrophoneAccess::denied:
            out << "❌ Microphone: DENIED — enable in System Settings → Privacy & Security → "
                   "Microphone\n";
            break;
        case MicrophoneAccess::noDevice:
            out << "❌ Microphone: NOT AVAILABLE — no audio capture device was found\n";
            break;
    }
    out << "\n"
        << "Permission setup complete. You can now use the 'listen' tool.\n"
        << "Exiting in 3 seconds...\n"
        << std::flush;
    sleeper.sleepFor(platform::seconds(3.0));
    return 0;
}

}  // namespace qivra::mcp
