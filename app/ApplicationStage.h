#pragma once

#include <QApplication>
#include <functional>
#include <vector>

#include "app/ApplicationModules.h"
#include "engine/LegacyAppDetector.h"
#include "platform/Backend.h"
#include "platform/bus/SessionBus.h"
#include "platform/paths/AppPaths.h"
#include "platform/qt/QtEventLoop.h"
#include "platform/statusbar/StatusBar.h"
#include "platform/workspace/Workspace.h"

namespace qivra::app {

// What the application's first stage (the launch module; ApplicationModules.h
// tells the stages) made, for the second; all of it lives until the second
// stage returns.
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

}  // namespace qivra::app
