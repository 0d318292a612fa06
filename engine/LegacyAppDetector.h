#pragma once

#include <sys/types.h>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/Environment.h"
#include "platform/bus/SessionBus.h"
#include "platform/files/InstanceLock.h"
#include "platform/time/MainQueue.h"
#include "platform/time/Timer.h"
#include "platform/windows/ConflictWindow.h"
#include "platform/workspace/Workspace.h"

namespace qivra {

// Keeps one copy of the application per user and keeps it from running
// beside the maker's earlier products (the classic Qivra, Tarnik and their
// engines), which would compete for the same hotkeys.
//
// A copy is this application when it owns the session-bus name
// "com.halvane.qivrapro" (a display name proves nothing: any program may
// call itself "Qivra Pro"); the instance lock decides who runs. A second
// copy raises the first through the bus's `handoff` signal and exits.
// Main thread only.
class LegacyAppDetector {
public:
    static constexpr const char* busName = "com.halvane.qivrapro";
    static constexpr const char* busPath = "/com/halvane/qivrapro";
    static constexpr const char* handoffInterface = "com.halvane.qivrapro";
    static constexpr const char* handoffMember = "handoff";
    // Set by test programs (as the platform's test host would be).
    static constexpr const char* underTestVariable = "QIVRA_UNDER_TEST";

    // The conflict windows and their 1 s watch for the earlier product
    // quitting need `conflictWindow` and `queue`; without them nothing is
    // shown.
    explicit LegacyAppDetector(platform::Workspace& workspace,
                               platform::ConflictWindow* conflictWindow = nullptr,
                               platform::MainQueue* queue = nullptr,
                               platform::Environment environment = platform::processEnvironment());
    virtual ~LegacyAppDetector();
    LegacyAppDetector(const LegacyAppDetector&) = delete;
    LegacyAppDetector& operator=(const LegacyAppDetector&) = delete;

    bool isRunningUnderTest() const;

    // True: launching goes on (this process holds the lock, or no lock could
    // be opened, or it runs under test) and owns the bus name. False: another
    // copy runs and was handed over to; the caller exits with status 0.
    // With an earlier product running, shows the launch conflict window and
    // calls `exitProcess(0)`.
    bool enforceSingleInstanceAtLaunch(platform::SessionBus& bus,
                                       const std::filesystem::path& lockFile,
                                       const std::function<void(int)>& exitProcess);
    void releaseInstanceLock();
    bool holdsInstanceLock() const { return lock_ && lock_->isHeld(); }

    // The launch watch (started once, never under test): a copy of this
    // application that starts while this one runs is asked to quit, and the
    // hand-off on `bus` brings this one's editor forward. Only the own
    // identifier makes a copy, never a display name any program may take.
    // On Linux the bus name and the lock stop a second copy before it shows
    // a window, so there the watch rarely has anything to catch.
    void startModernInstanceMonitoring(platform::SessionBus& bus);
    void stopModernInstanceMonitoring();
    bool isWatchingLaunches() const { return launchWatch_.has_value(); }

    // Whether an earlier-product application or engine runs; asked afresh.
    virtual bool isLegacyQivraRunning() const;
    bool blocksEngineStart() const { return isLegacyQivraRunning(); }
    // Shows the non-modal conflict window when an earlier product runs (or
    // brings the one showing forward).
    virtual void showConflictAlertIfNeeded();

private:
    void handOff(platform::SessionBus& bus);
    void showConflictWindow();
    // Dismisses the window once no earlier product runs any more.
    void watchForLegacyQuit();
    void handleApplicationLaunch(const platform::RunningApplication& application,
                                 platform::SessionBus& bus);

    platform::Workspace& workspace_;
    platform::ConflictWindow* conflictWindow_;
    platform::MainQueue* queue_;
    platform::Environment environment_;
    std::optional<platform::InstanceLock> lock_;
    std::optional<platform::Timer> legacyWatch_;
    std::optional<platform::ApplicationObserverToken> launchWatch_;
};

}  // namespace qivra
