// The application's first stage (see ApplicationModules.h), a module
// qivra-pro loads to start the application: the instance lock, the hand-off
// to a running copy and the tray bolt, with little loaded; then the
// application module runs the rest. Its entry point composes the program as
// main would.

#include <QApplication>
#include <QGuiApplication>
#include <chrono>
#include <cstdlib>

#include "app/ApplicationStage.h"
#include "app/ShutdownSignals.h"
#include "app/StartingMenu.h"
#include "engine/LegacyAppDetector.h"
#include "platform/Environment.h"
#include "platform/linux/JournalLogSink.h"
#include "platform/linux/LinuxWorkspace.h"
#include "platform/log/SystemLog.h"
#include "platform/ondemand/ProgramModule.h"
#include "platform/paths/AppPaths.h"
#include "platform/paths/EarlierFolders.h"
#include "platform/qt/QtConflictWindow.h"
#include "platform/qt/QtEventLoop.h"
#include "platform/qt/QtSessionBus.h"
#include "platform/qt/QtStatusBar.h"
#include "platform/sim/SimConflictWindow.h"
#include "platform/sim/SimSessionBus.h"
#include "platform/sim/SimStatusBar.h"
#include "platform/sim/SimWorkspace.h"

namespace {

using namespace qivra;

// What the single-instance check and the tray bolt need, made before
// anything else: a second copy hands over at once, and the bolt shows
// before the slower backends and the engine are made.
struct LaunchSeams {
    LaunchSeams(platform::Backend backend, const platform::AppPaths& paths) {
        if (backend == platform::Backend::Simulated) {
            workspace = std::make_unique<platform::SimWorkspace>();
            bus = std::make_unique<platform::SimSessionBus>(busDaemon);
            conflictWindow = std::make_unique<platform::SimConflictWindow>();
            statusBar = std::make_unique<platform::SimStatusBar>();
        } else {
            workspace = std::make_unique<platform::LinuxWorkspace>();
            bus = std::make_unique<platform::QtSessionBus>();
            conflictWindow = std::make_unique<platform::QtConflictWindow>();
            statusBar = std::make_unique<platform::QtStatusBar>(paths.dataHome() / "icons");
        }
    }
    // A simulated run's bus reaches this process only.
    platform::SimBusDaemon busDaemon;
    std::unique_ptr<platform::SessionBus> bus;
    std::unique_ptr<platform::ConflictWindow> conflictWindow;
    std::unique_ptr<platform::Workspace> workspace;
    std::unique_ptr<platform::StatusBar> statusBar;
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

// The application module beside this program, loaded on first use.
platform::ProgramModule secondStage(app::applicationModule);

int launch(int argc, char** argv) {
    app::ShutdownSignals shutdownSignals;
    useOffscreenWithoutDisplay();
    // The scene graph would keep compiled shader programs under the cache
    // home with the umask's modes; they are made anew instead.
    QApplication::setAttribute(Qt::AA_DisableShaderDiskCache);
    QApplication application(argc, argv);
    QApplication::setApplicationName("Qivra Pro");
    QApplication::setQuitOnLastWindowClosed(false);

    const platform::Backend backend = platform::selectedBackend();
    if (backend != platform::Backend::Simulated)
        platform::useSystemLogSink(std::make_unique<platform::JournalLogSink>("qivra-pro"));
    const platform::AppPaths paths = platform::AppPaths::fromEnvironment();
    platform::QtEventLoop loop;
    LaunchSeams launch(backend, paths);
    // One copy per user: a second launch hands over to the first and ends.
    // While the lock is held, qivra-share leaves the live data file alone.
    LegacyAppDetector legacyDetector(*launch.workspace, launch.conflictWindow.get(), &loop);
    if (!legacyDetector.enforceSingleInstanceAtLaunch(*launch.bus, paths.instanceLockFile(),
                                                      [](int status) { std::exit(status); }))
        return 0;
    // Only the copy that runs moves what earlier builds left, before anything reads it.
    platform::moveEarlierFolders(paths, std::chrono::system_clock::now());
    // The tray bolt, before the rest is loaded: its menu says Qivra Pro is
    // starting until the engine is there, then is built afresh from the
    // engine each time it opens.
    std::function<std::vector<platform::MenuEntry>()> boltMenu = app::startingMenu;
    const auto bolt = launch.statusBar->addItem(
        {"bolt.fill", "Qivra Pro", [&boltMenu] { return boltMenu(); }, {}, {}});
    // The tray host hears of the bolt now, not once start-up is over.
    QGuiApplication::sync();
    app::Launch stage{application,
                      backend,
                      paths,
                      loop,
                      *launch.bus,
                      *launch.workspace,
                      *launch.statusBar,
                      legacyDetector,
                      bolt,
                      boltMenu,
                      [&shutdownSignals](std::function<void()> handler) {
                          shutdownSignals.watch(std::move(handler));
                      }};
    return secondStage.entry<app::RunApplication>(app::runApplicationSymbol)(stage);
}

}  // namespace

extern "C" int qivraProLaunch(int argc, char** argv) {
    return launch(argc, argv);
}
