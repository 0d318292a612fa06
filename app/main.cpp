#include <QApplication>
#include <cstdlib>
#include <exception>
#include <iostream>

#include "app/ShutdownSignals.h"
#include "engine/CloudSyncManager.h"
#include "engine/DebugLog.h"
#include "engine/ProductControlObserver.h"
#include "engine/QVEngine.h"
#include "engine/remote/ChannelManager.h"
#include "engine/remote/MCPApprovalService.h"
#include "platform/Environment.h"
#include "platform/files/FileLocks.h"
#include "platform/files/PrivateFolder.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/linux/CloudStorageFactory.h"
#include "platform/linux/EventTapFactory.h"
#include "platform/linux/KeySynthFactory.h"
#include "platform/linux/LinuxWorkspace.h"
#include "platform/linux/NoMessagesBridge.h"
#include "platform/linux/NoScriptHost.h"
#include "platform/linux/SecretStoreFactory.h"
#include "platform/linux/SoundPlayerFactory.h"
#include "platform/linux/XkbKeyboardLayout.h"
#include "platform/log/SystemLog.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/net/HttplibListener.h"
#include "platform/notifications/NotificationCenter.h"
#include "platform/paths/AppPaths.h"
#include "platform/qt/QtAlertPresenter.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtEventLoop.h"
#include "platform/qt/QtJavaScriptRuntime.h"
#include "platform/qt/QtUserDefaults.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimAlertPresenter.h"
#include "platform/sim/SimClipboard.h"
#include "platform/sim/SimMessagesBridge.h"
#include "platform/sim/SimScriptHost.h"
#include "platform/sim/SimWorkspace.h"

namespace {

using namespace qivra;

// The desktop seams of the selected platform: the desktop's (through Qt,
// X11 and AT-SPI), or the simulated ones for a simulated run.
struct DesktopSeams {
    DesktopSeams(platform::Backend backend, platform::EventLoop& loop)
        : eventTap(platform::makeEventTap(backend)),
          keySynth(platform::makeKeySynth(backend, loop)),
          sounds(platform::makeSoundPlayer(backend)) {
        if (backend == platform::Backend::Simulated) {
            clipboard = std::make_unique<platform::SimClipboard>(loop);
            alerts = std::make_unique<platform::SimAlertPresenter>(loop);
            workspace = std::make_unique<platform::SimWorkspace>();
            accessibility = std::make_unique<platform::SimAccessibility>();
            scripts = std::make_unique<platform::SimScriptHost>();
        } else {
            clipboard = std::make_unique<platform::QtClipboard>(loop);
            alerts = std::make_unique<platform::QtAlertPresenter>(loop);
            workspace = std::make_unique<platform::LinuxWorkspace>();
            accessibility = std::make_unique<platform::AtspiAccessibility>();
            scripts = std::make_unique<platform::NoScriptHost>();
            platform::installKeyboardLayout(std::make_shared<platform::XkbKeyboardLayout>());
        }
    }
    std::unique_ptr<platform::Clipboard> clipboard;
    std::unique_ptr<platform::AlertPresenter> alerts;
    std::unique_ptr<platform::EventTap> eventTap;
    std::unique_ptr<platform::KeySynth> keySynth;
    std::unique_ptr<platform::Workspace> workspace;
    std::unique_ptr<platform::Accessibility> accessibility;
    std::unique_ptr<platform::SoundPlayer> sounds;
    std::unique_ptr<platform::ScriptHost> scripts;
};

// Without a display there is no window yet to show: run on Qt's offscreen
// platform instead of failing to start.
void useOffscreenWithoutDisplay() {
    const auto environment = platform::processEnvironment();  // empty counts as unset
    if (!environment("QT_QPA_PLATFORM") && !environment("DISPLAY") &&
        !environment("WAYLAND_DISPLAY")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
}

int run(int argc, char** argv) {
    app::ShutdownSignals shutdownSignals;
    useOffscreenWithoutDisplay();
    QApplication application(argc, argv);
    QApplication::setApplicationName("Qivra Pro");
    QApplication::setQuitOnLastWindowClosed(false);

    const platform::Backend backend = platform::selectedBackend();
    const platform::AppPaths paths = platform::AppPaths::fromEnvironment();
    platform::QtEventLoop loop;
    platform::NotificationCenter notifications;
    const platform::SystemClock clock;
    DebugLog debugLog(paths.logFolder(), clock);
    // While this lock is held, qivra-share leaves the live data file alone.
    platform::createPrivateFolders(paths.localDataFolder());
    const auto instanceLock = platform::holdFileLock(paths.instanceLockFile());
    if (!instanceLock)
        platform::systemLog("[Qivra Pro] Another copy holds " + paths.instanceLockFile().string());
    const auto secrets = platform::makeSecretStore(backend);
    const auto cloud = platform::makeCloudStorage(backend);
    CloudSyncManager sync(*cloud, paths, loop);
    const auto defaults = platform::makeUserDefaults(backend, paths);
    DesktopSeams desktop(backend, loop);
    LegacyPlistReader legacyReader(LegacyFolders::of(paths));
    LegacyAppDetector legacyDetector;
    // The remote channels: Telegram and replies over libcurl, the webhook on
    // cpp-httplib; Linux has no Messages application to script.
    platform::CurlHttpClient http;
    platform::HttplibListener webhookListener;
    std::unique_ptr<platform::MessagesBridge> messages;
    if (backend == platform::Backend::Simulated)
        messages = std::make_unique<platform::SimMessagesBridge>();
    else
        messages = std::make_unique<platform::NoMessagesBridge>();
    ChannelManager channels({*secrets, http, webhookListener, *messages, loop, loop, loop,
                             paths.channelFolder() / "ChannelStore.json"});

    // JavaScript commands run on the engine's workers, each in its own engine.
    platform::QtJavaScriptRuntime javaScript;
    const auto engine = QVEngine::create(
        {loop, sync, *secrets, *defaults, *desktop.clipboard, *desktop.alerts, *desktop.eventTap,
         *desktop.keySynth, *desktop.workspace, *desktop.accessibility, *desktop.sounds, debugLog,
         legacyReader, legacyDetector, notifications, *desktop.scripts, javaScript, &channels});
    sync.startMonitoring();
    // The editor and settings windows are not part of this build yet: say so
    // instead of pretending they opened.
    const auto windowMissing = [](const char* window) {
        return [window] {
            platform::systemLog(std::string("[Qivra Control] The ") + window +
                                " window is not available in this build.");
        };
    };
    const auto shutDown = [&engine] {
        // Stop the sources and running shortcuts, write pending edits, then
        // quit once the queued activity entries have been written.
        engine->stop();
        engine->commitPendingEditsAndPersist();
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    };
    ProductControlObserver productControl(
        {windowMissing("editor"), windowMissing("settings"), shutDown}, notifications);
    shutdownSignals.watch(shutDown);
    // The MCP server's approval socket: open once the application runs,
    // closed on the main thread as it ends.
    remote::MCPApprovalService approval(paths, *desktop.alerts, loop, notifications, loop);
    loop.post([&approval] { approval.start(); });
    QObject::connect(&application, &QCoreApplication::aboutToQuit,
                     [&approval] { approval.stop(); });
    std::cerr << "Qivra Pro " << QIVRA_VERSION << " on " << sync.activeDirectory().string() << " ("
              << platform::backendName(backend) << " platform)\n";
    const int status = QApplication::exec();
    // Commands still running on workers use the engine and the seams: let
    // them end while everything they use is still here.
    loop.finishWorkers();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "qivra-pro: " << error.what() << "\n";
        return 1;
    }
}
