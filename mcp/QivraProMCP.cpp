#include <signal.h>

#include <iostream>
#include <string_view>

#include "mcp/MCPServerMain.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/linux/EspeakSpeechCommand.h"
#include "platform/linux/EspeakSynthesizer.h"
#include "platform/linux/JournalLogStore.h"
#include "platform/linux/KeySynthFactory.h"
#include "platform/linux/LinuxApplicationLauncher.h"
#include "platform/linux/LinuxDesktopPermissions.h"
#include "platform/linux/LinuxSpeechPermissionProbe.h"
#include "platform/linux/LinuxWorkspace.h"
#include "platform/linux/PointerSynthFactory.h"
#include "platform/linux/PosixProcessRunner.h"
#include "platform/linux/PulseAudio.h"
#include "platform/linux/WhisperCppBackend.h"
#include "platform/paths/AppPaths.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimApplicationLauncher.h"
#include "platform/sim/SimAudio.h"
#include "platform/sim/SimLogStore.h"
#include "platform/sim/SimProcessRunner.h"
#include "platform/sim/SimSpeechPermissionProbe.h"
#include "platform/sim/SimSpeechSynthesizer.h"
#include "platform/sim/SimSpeechTools.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/speech/WhisperModelFiles.h"
#include "platform/speech/WhisperSpeechRecognizer.h"
#include "platform/time/ThreadWorkers.h"

namespace {

using namespace qivra;
using mcp::ToolSeams;

// The seams of the server's own tools for `backend`, made once for the process.
ToolSeams toolBackends(platform::Backend backend) {
    static const platform::SystemClock clock;
    ToolSeams seams;
    if (backend == platform::Backend::Linux) {
        static platform::EspeakSpeechCommand command;
        static platform::EspeakSynthesizer voices;
        static platform::PulseAudioDevices devices;
        static platform::PulseAudioInput input;
        // listen transcribes with the whisper model the user downloaded.
        static platform::WhisperCppBackend whisper;
        static platform::ThreadWorkers workers;
        static platform::WhisperSpeechRecognizer recognizer(
            whisper, workers,
            platform::whisperModelsDirectory(
                platform::AppPaths::fromEnvironment().speechSupportFolder()));
        static platform::LinuxSpeechPermissionProbe speech(devices);
        static platform::AtspiAccessibility accessibility;
        static platform::LinuxDesktopPermissions desktop;
        static platform::JournalLogStore journal;
        static const platform::PosixProcessRunner processes;
        static const auto keys = platform::makeKeySynth(backend, clock);
        static const auto pointer = platform::makePointerSynth(backend, clock);
        static platform::LinuxWorkspace workspace;
        static platform::LinuxApplicationLauncher launcher;
        seams = {nullptr,    nullptr,     &processes,    &command,       &voices,  &devices,
                 &input,     &recognizer, &speech,       &accessibility, &desktop, &journal,
                 keys.get(), nullptr,     pointer.get(), &workspace,     &launcher};
    } else {
        static platform::SimSpeechCommand command;
        static platform::SimSpeechSynthesizer voices;
        static platform::SimAudioDevices devices;
        static platform::SimAudioInput input;
        static platform::SimSpeechRecognizer recognizer;
        static platform::SimSpeechPermissionProbe speech;
        static platform::SimAccessibility accessibility;
        static platform::SimDesktopPermissions desktop;
        static platform::SimLogStore journal;
        static const platform::SimProcessRunner processes;
        static const auto keys = platform::makeKeySynth(backend, clock);
        static const auto pointer = platform::makePointerSynth(backend, clock);
        static platform::SimWorkspace workspace;
        static platform::SimApplicationLauncher launcher(workspace);
        seams = {nullptr,    nullptr,     &processes,    &command,       &voices,  &devices,
                 &input,     &recognizer, &speech,       &accessibility, &desktop, &journal,
                 keys.get(), nullptr,     pointer.get(), &workspace,     &launcher};
    }
    return seams;
}

}  // namespace

// The MCP server program. MCP clients start it with no arguments and speak
// JSON-RPC over its standard input and output; "--setup" checks the
// permissions of the listen tool once and exits.
int main(int argc, char** argv) {
    // A client that goes away must not kill the server mid-write: a failed
    // write of standard output drops that message instead.
    signal(SIGPIPE, SIG_IGN);
    using namespace qivra::mcp;
    if (argc > 2 || (argc == 2 && std::string_view(argv[1]) != "--setup")) {
        std::cerr << "usage: QivraProMCP [--setup]\n";
        return 2;
    }
    const ToolSeams seams = toolBackends(qivra::platform::selectedBackend());
    if (argc == 2) return MCPServerMain::runSetupMode(*seams.speechPermissions);
    MCPServerMain::runStdioServer(seams);
}
