#include <signal.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <iostream>
#include <memory>
#include <string_view>

#include "mcp/MCPServerMain.h"
#include "platform/ProductVersion.h"
#include "platform/cli/CommandLine.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/linux/EspeakSpeechCommand.h"
#include "platform/linux/EspeakSynthesizer.h"
#include "platform/linux/JournalLogSink.h"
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
#include "platform/linux/X11Connection.h"
#include "platform/linux/X11ScreenCapture.h"
#include "platform/linux/X11WindowServer.h"
#include "platform/paths/AppPaths.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtEventLoop.h"
#include "platform/qt/QtImageEncoder.h"
#include "platform/qt/QtScreen.h"
#include "platform/screen/MainThreadScreen.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimApplicationLauncher.h"
#include "platform/sim/SimAudio.h"
#include "platform/sim/SimClipboard.h"
#include "platform/sim/SimLogStore.h"
#include "platform/sim/SimProcessRunner.h"
#include "platform/sim/SimScreen.h"
#include "platform/sim/SimScreenCapture.h"
#include "platform/sim/SimSpeechPermissionProbe.h"
#include "platform/sim/SimSpeechSynthesizer.h"
#include "platform/sim/SimSpeechTools.h"
#include "platform/sim/SimWindowServer.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/speech/WhisperModelFiles.h"
#include "platform/speech/WhisperSpeechRecognizer.h"
#include "platform/system/DisplaySession.h"
#include "platform/time/ThreadWorkers.h"

namespace {

using namespace qivra;
using mcp::ToolSeams;

// A connection to the X server DISPLAY names, when one answers. A bare
// connection: a screen capture would keep every window off screen while it
// lived. A server whose last client just left resets and closes the
// connections it accepted meanwhile; one asked again queues until the reset
// is over, so a second try answers. Without a server every try fails at once.
std::unique_ptr<platform::X11Connection> displayConnection() {
    constexpr int tries = 3;
    std::unique_ptr<platform::X11Connection> connection;
    for (int attempt = 0; attempt < tries && !connection; ++attempt)
        connection = platform::X11Connection::open(platform::processEnvironment());
    return connection;
}

// No displays: a server started without an X session.
class NoScreens final : public platform::Screen {
public:
    std::optional<platform::ScreenInfo> mainScreen() const override { return std::nullopt; }
    std::vector<platform::ScreenInfo> screens() const override { return {}; }
};

// The seams of the server's own tools for `backend`, made once for the process.
// `loop` is the main thread's loop (the displays and the clipboard are
// served there); `display` whether an X server answers.
ToolSeams toolBackends(platform::Backend backend, const platform::AppPaths& paths,
                       platform::QtEventLoop& loop, bool display) {
    static const platform::SystemClock clock;
    ToolSeams seams;
    static const platform::QtImageEncoder encoder;
    if (backend == platform::Backend::Linux) {
        static platform::EspeakSpeechCommand command;
        static platform::EspeakSynthesizer voices;
        static platform::PulseAudioDevices devices;
        static platform::PulseAudioInput input;
        // listen transcribes with the whisper model the user downloaded.
        static platform::WhisperCppBackend whisper;
        static platform::ThreadWorkers workers;
        static platform::WhisperSpeechRecognizer recognizer(
            whisper, workers, platform::whisperModelsDirectory(paths.speechSupportFolder()));
        static platform::LinuxSpeechPermissionProbe speech(devices, recognizer);
        static platform::LinuxWorkspace workspace;
        static platform::AtspiAccessibility accessibility(&workspace);
        static platform::LinuxDesktopPermissions desktop;
        static platform::JournalLogStore journal;
        static const platform::PosixProcessRunner processes;
        static const platform::X11WindowServer windows(platform::processEnvironment(), workspace);
        static platform::X11ScreenCapture capture(platform::processEnvironment());
        static const NoScreens noScreens;
        static std::unique_ptr<platform::QtScreen> displays;
        static std::unique_ptr<platform::MainThreadScreen> screens;
        // The X11 clipboard is served by this process's loop: what an agent
        // puts there stays while the server runs. Without a display it says
        // there is none.
        static platform::QtClipboard clipboard(loop);
        if (display) {
            displays = std::make_unique<platform::QtScreen>();
            screens = std::make_unique<platform::MainThreadScreen>(*displays, loop);
        }
        // No tap of this process reads the keys it posts.
        static const auto keys =
            platform::makeKeySynth(backend, clock, std::make_shared<platform::OwnKeyEvents>());
        static const auto pointer = platform::makePointerSynth(backend, clock);
        static platform::LinuxApplicationLauncher launcher;
        seams = {nullptr, nullptr,     &processes, &command,       &voices,  &devices,
                 &input,  &recognizer, &speech,    &accessibility, &desktop, &journal};
        seams.workspace = &workspace;
        seams.windowServer = &windows;
        seams.screen = screens ? static_cast<const platform::Screen*>(screens.get()) : &noScreens;
        seams.screenCapture = &capture;
        seams.keys = keys.get();
        seams.clipboard = &clipboard;
        seams.pointer = pointer.get();
        seams.launcher = &launcher;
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
        static platform::SimWorkspace workspace;
        static const platform::SimWindowServer windows;
        static platform::SimScreenCapture capture(windows);
        static const platform::SimScreen screen;
        // No tap of this process reads the keys it posts.
        static const auto keys =
            platform::makeKeySynth(backend, clock, std::make_shared<platform::OwnKeyEvents>());
        static const auto pointer = platform::makePointerSynth(backend, clock);
        static platform::SimApplicationLauncher launcher(workspace);
        static platform::SimClipboard clipboard(loop);
        seams = {nullptr, nullptr,     &processes, &command,       &voices,  &devices,
                 &input,  &recognizer, &speech,    &accessibility, &desktop, &journal};
        seams.workspace = &workspace;
        seams.windowServer = &windows;
        seams.screen = &screen;
        seams.screenCapture = &capture;
        seams.keys = keys.get();
        seams.clipboard = &clipboard;
        seams.pointer = pointer.get();
        seams.launcher = &launcher;
    }
    seams.imageEncoder = &encoder;
    return seams;
}

constexpr const char* helpText =
    "Usage: QivraProMCP           serve MCP (JSON-RPC 2.0) on standard input and output\n"
    "       QivraProMCP --setup   check what the listen tool needs (microphone, models) and exit\n"
    "       QivraProMCP --help    print this help\n"
    "       QivraProMCP --version print the version\n"
    "\n"
    "An MCP client starts it as a child process; it is not meant to be run by hand.\n"
    "Each tool call is checked against the policy chosen in Qivra Pro and may wait\n"
    "for the user's approval; refusals and actions on the desktop are audited.\n"
    "\n"
    "Exit status:\n"
    "  0  standard input ended (the client left), or --setup finished\n"
    "  2  the command line is wrong (the usage goes to standard error)\n"
    "\n"
    "Environment:\n"
    "  QIVRA_MCP_TOKEN           the token `qivra-pro --mcp-token` prints; without it\n"
    "                            (or with a wrong one) every tool call is refused\n"
    "  QIVRA_AGENT_NAME          the agent's name in the audit log\n"
    "  QIVRA_PLATFORM            \"sim\" for simulated devices; \"linux\" (the default)\n"
    "  DISPLAY                   the X display the screen tools read\n"
    "  DBUS_SESSION_BUS_ADDRESS  the session bus (accessibility and Qivra Pro)\n"
    "\n"
    "Files (XDG folders; the defaults shown):\n"
    "  ~/.local/share/qivra-pro/mcp/mcp-audit.jsonl   the audit log of tool calls\n"
    "  ~/.local/share/qivra-pro/mcp/mcp-policy.json   what each tool may do\n";

}  // namespace

// The MCP server program. MCP clients start it with no arguments and speak
// JSON-RPC over its standard input and output; "--setup" checks the
// permissions of the listen tool once and exits.
int main(int argc, char** argv) {
    // A client that goes away must not kill the server mid-write: a failed
    // write of standard output drops that message instead.
    signal(SIGPIPE, SIG_IGN);
    using namespace qivra::mcp;
    const qivra::platform::CommandLine line({argv + 1, argv + argc},
                                            {{"setup", {}}, {"help", {}}, {"version", {}}});
    if (line.error().empty() && line.positional().empty() && line.given().size() <= 1) {
        if (line.has("help")) return std::cout << helpText, 0;
        if (line.has("version")) return std::cout << "QivraProMCP " << productVersion << "\n", 0;
    } else {
        // The word past the one option the server takes, or Qt's own fault.
        const std::string fault =
            line.unknownOption()         ? "unknown option \"" + *line.unknownOption() + "\""
            : !line.error().empty()      ? line.error()
            : !line.positional().empty() ? "unknown option \"" + line.positional()[0] + "\""
                                         : "unknown option \"" + std::string(argv[2]) + "\"";
        std::cerr << "QivraProMCP: " << fault << "\n\n" << helpText;
        return 2;
    }
    // Qt's loop runs on the main thread; the displays are Qt's when an X
    // server answers, else there are none. The probe stays connected until
    // Qt has connected: were it the server's only client, its leaving would
    // reset the server, which closes Qt's connection, and Qt aborts.
    const bool linux = qivra::platform::selectedBackend() == qivra::platform::Backend::Linux;
    if (linux)
        qivra::platform::useSystemLogSink(
            std::make_unique<qivra::platform::JournalLogSink>("QivraProMCP"));
    const auto paths = qivra::platform::AppPaths::fromEnvironment();
    std::unique_ptr<QCoreApplication> application;
    if (const auto probe = linux ? displayConnection() : nullptr)
        application = std::make_unique<QGuiApplication>(argc, argv);
    else
        application = std::make_unique<QCoreApplication>(argc, argv);
    static qivra::platform::QtEventLoop loop;
    const bool gui = qobject_cast<QGuiApplication*>(application.get()) != nullptr;
    ToolSeams seams = toolBackends(qivra::platform::selectedBackend(), paths, loop, gui);
    seams.sessionLimit =
        qivra::platform::displaySessionLimit(qivra::platform::processEnvironment());
    if (line.has("setup")) return MCPServerMain::runSetupMode(*seams.speechPermissions);
    MCPServerMain::ServerObjects objects(paths, MCPServerMain::agentNameFromEnvironment());
    MCPServerMain::runStdioServer(objects, seams, [] { QCoreApplication::exec(); });
}
