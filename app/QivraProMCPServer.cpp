// The MCP server's module (MCPServerModule.h), which QivraProMCP loads to
// serve: it chooses the tools' backends and runs the server.
#include <signal.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <memory>

#include "mcp/MCPServerMain.h"
#include "mcp/MCPServerModule.h"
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

}  // namespace

// The server's entry point (MCPServerModule.h): composes the server as the
// program's main would, once the program has read its command line.
extern "C" int qivraProMCPServe(int argc, char** argv, bool setup) {
    // A client that goes away must not kill the server mid-write: a failed
    // write of standard output drops that message instead.
    signal(SIGPIPE, SIG_IGN);
    using namespace qivra::mcp;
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
    if (setup) return MCPServerMain::runSetupMode(*seams.speechPermissions);
    MCPServerMain::ServerObjects objects(paths, MCPServerMain::agentNameFromEnvironment());
    MCPServerMain::runStdioServer(objects, seams, [] { QCoreApplication::exec(); });
}
