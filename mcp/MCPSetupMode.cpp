#include "mcp/MCPSetupMode.h"

#include <string>

namespace qivra::mcp {

using platform::SpeechAuthorization;

int runPermissionSetup(std::ostream& out, platform::SpeechPermissionProbe& probe,
                       platform::Sleeper& sleeper) {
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
            out << "❌ Speech Recognition: DENIED — " << probe.speechRecognitionRemedy() << "\n";
            break;
        case SpeechAuthorization::restricted:
            out << "⚠️  Speech Recognition: RESTRICTED — " << probe.speechRecognitionRemedy()
                << "\n";
            break;
        case SpeechAuthorization::authorized:
            out << "✅ Speech Recognition: GRANTED\n";
            break;
    }
    switch (probe.microphone()) {
        case SpeechAuthorization::authorized:
            out << "✅ Microphone: GRANTED\n";
            break;
        case SpeechAuthorization::notDetermined:
            out << "⏳ Microphone: still not determined\n";
            break;
        case SpeechAuthorization::denied:
            out << "❌ Microphone: DENIED — " << probe.microphoneRemedy() << "\n";
            break;
        case SpeechAuthorization::restricted:
            out << "❌ Microphone: NOT AVAILABLE — " << probe.microphoneRemedy() << "\n";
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
