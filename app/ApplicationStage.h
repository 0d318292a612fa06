#pragma once

#include <QApplication>
#include <functional>
#include <vector>

#include "engine/LegacyAppDetector.h"
#include "platform/Backend.h"
#include "platform/bus/SessionBus.h"
#include "platform/paths/AppPaths.h"
#include "platform/qt/QtEventLoop.h"
#include "platform/statusbar/StatusBar.h"
#include "platform/workspace/Workspace.h"

namespace qivra::app {

// qivra-pro starts in two stages, so that its tray bolt shows about as soon
// as any Qt program's icon would. The program itself (main.cpp) links Qt
// Widgets and the launch seams only: it takes the instance lock, hands over
// to a running copy, and shows the bolt. Then it loads the second stage,
// the module "qivra-pro-application.so" beside it, which links the engine,
// the editor's view models, speech and the other backends, and runs the
// application from there; it loads the Qt Quick windows and the backends
// used now and then from modules of their own on first use (QuickWindows.h,
// BackendModules.h). Verbs and other arguments go to the module at once.

// What the first stage made, for the second; all of it lives until the
// second stage returns.
struct Launch {
    QApplication& application;
    platform::Backend backend;
    const platform::AppPaths& paths;
    platform::QtEventLoop& loop;
    platform::SessionBus& bus;
    platform::Workspace& workspace;
    platform::StatusBar& statusBar;
    LegacyAppDetector& legacyDetector;
    // The bolt and the menu it shows; the second stage replaces the menu
    // once the engine is there.
    platform::StatusBar::ItemID bolt;
    std::function<std::vector<platform::MenuEntry>()>& boltMenu;
    // Calls the handler on the main thread at SIGINT or SIGTERM.
    std::function<void(std::function<void()>)> watchShutdownSignals;
};

// The module's entry points (extern "C", found with dlsym):
// `qivraProRunApplication` runs the application until it quits and
// returns its exit status; `qivraProRunCommand` runs a verb, or prints the
// help, the version or the MCP token, or refuses an unknown argument (2),
// and returns the exit status, or -1 when there are no arguments.
using RunApplication = int(Launch&);
using RunCommand = int(int argc, char** argv);
inline constexpr const char* applicationModule = "qivra-pro-application.so";
inline constexpr const char* runApplicationSymbol = "qivraProRunApplication";
inline constexpr const char* runCommandSymbol = "qivraProRunCommand";

}  // namespace qivra::app
