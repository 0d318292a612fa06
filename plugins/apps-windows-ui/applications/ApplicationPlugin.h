#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "models/commands/ActionPlugin.h"
#include "platform/menus/PopupMenuPresenter.h"
#include "platform/time/EventLoop.h"
#include "platform/workspace/Workspace.h"
#include "plugins/apps-windows-ui/applications/ApplicationCommand.h"
#include "plugins/apps-windows-ui/applications/FrontApplicationRecord.h"
#include "plugins/apps-windows-ui/applications/RecentApplicationsTracker.h"

namespace qivra::plugins {

// "ApplicationShortcut": launches, switches, shows, hides, quits and
// relaunches other applications, pops up menus of running and recent ones,
// and remembers the front application for a later switch.
//
// Threads: make and destroy it on the main thread (its tracker starts
// hearing activations there). execute() runs on a worker: every look at the
// workspace and every action on an application hops to the main thread
// (MainQueue::callOnMain), while the waits sleep the worker (Sleeper). The
// operations below marked "main" must be called on the main thread.
class ApplicationPlugin final : public ActionPlugin {
public:
    using App = platform::RunningApplication;

    // Waits and pauses, in seconds.
    static constexpr double launchPause = 0.3;
    static constexpr double pollInterval = 0.2;
    static constexpr double quitWait = 12;
    static constexpr double relaunchForcedWait = 6;
    static constexpr double relaunchPoliteWait = 12;
    static constexpr double afterKillWait = 5;
    static constexpr double relaunchPause = 0.5;
    static constexpr int relaunchAttempts = 4;
    static constexpr double newInstanceWait = 3;
    static constexpr double betweenAttemptsPause = 0.3;
    static constexpr double launchedWait = 5;
    static constexpr double menuHideDelay = 0.25;

    // `menus` may be null where no menu can be shown; the menu commands then fail.
    ApplicationPlugin(platform::EventLoop& loop, platform::Workspace& workspace,
                      FrontApplicationRecord& record, platform::PopupMenuPresenter* menus);

    static constexpr const char* className = "ApplicationShortcut";
    std::string_view pluginClass() const override { return className; }
    PluginResult execute(const AnyCodableMap& data, std::stop_token stop) override;
    std::optional<std::string> validate(const AnyCodableMap& data) const override;
    bool requiresAccessibility(const AnyCodableMap&) const override { return false; }

    // The command the parameters name, nullopt for a code outside 1 to 22.
    static std::optional<ApplicationCommand> resolvedCommand(const AnyCodableMap& data);
    const RecentApplicationsTracker& tracker() const { return tracker_; }

    // --- targets, activation and visibility (main) ---
    // The application the user works in, never this product.
    std::optional<App> frontUserApp();
    PluginResult activateApplication(const App& application, bool hideOthers);
    bool setApplicationVisible(const App& application, bool visible);
    void hideOtherApplications(const std::optional<App>& keeping);
    void showOtherApplications(bool includingFront);
    std::vector<std::string> hiddenApplicationNames(bool includingFront);
    std::vector<App> backgroundApplications(const std::optional<App>& excluding);
    // Any thread.
    std::optional<App> findRunningApplication(std::string_view name,
                                              const std::optional<std::string>& path);
    // The running application named, or the message saying why there is none.
    std::variant<App, std::string> resolveTargetApplication(const std::optional<std::string>& name,
                                                            const std::optional<std::string>& path);
    PluginResult showApplication(const App& application);
    PluginResult hideApplication(const App& application);
    PluginResult showFrontApplication();
    PluginResult hideFrontApplication();
    PluginResult hideBackgroundApplications();
    // Any thread (sleeps between its steps).
    PluginResult showBackgroundApplications(bool all);

    // --- launching, quitting, relaunching (worker) ---
    PluginResult launchApplication(const std::string& path);
    PluginResult launchApplicationBundle(const std::string& path);
    bool activateRunningInstance(const std::string& path);  // main
    std::optional<App> waitForLaunchedApplication(const std::string& path, double timeout);
    PluginResult quitApplication(const App& application, bool force, bool wait, double timeout);
    void sendQuitRequest(std::int32_t pid, bool force);  // main
    void waitForApplicationQuit(std::int32_t pid, const std::optional<std::string>& bundlePath,
                                double timeout);
    PluginResult quitAndReport(const App& application, bool force);
    PluginResult quitBackgroundApplications(bool force);
    PluginResult relaunchApplication(const std::optional<App>& application, bool force);
    PluginResult relaunchBackgroundApplications(bool force);

    // --- menus ---
    PluginResult showRunningApplicationsMenu(std::int64_t order, bool hideOthers);
    PluginResult showRecentApplicationsMenu(std::int64_t order, bool hideOthers);
    PluginResult popUpApplicationsMenu(const std::vector<App>& running,
                                       const std::optional<std::vector<std::string>>& notRunning,
                                       bool hideOthers);                   // main
    void chooseApplication(const std::string& bundleID, bool hideOthers);  // main

private:
    struct Parameters;
    static Parameters read(const AnyCodableMap& data);

    PluginResult launch(const Parameters& parameters);
    PluginResult switchByLaunchOrder(bool next, bool hideOthers);
    PluginResult switchToApplication(const std::optional<std::string>& name,
                                     const std::optional<std::string>& path, bool hideOthers);
    PluginResult finishLaunch(PluginResult result, bool hideOthers);
    PluginResult quitFront(bool force);
    PluginResult relaunchFront(bool force);
    PluginResult saveFrontApplication();
    PluginResult switchToSavedApplication(bool hideOthers);
    PluginResult switchToPreviousFront(bool hideOthers);
    // Acts on the application a command names.
    template <class F>
    PluginResult withTarget(const Parameters& parameters, F act);

    void waitForProcessExit(std::int32_t pid, double timeout);
    void waitForNewInstance(const std::string& bundlePath, std::int32_t oldPid, double timeout);
    // Opens the bundle; whether the bundle's file exists.
    bool openApplication(const std::string& bundlePath);
    bool isRunning(std::int32_t pid);  // looks on the main thread
    // Looks on the main thread every poll interval until `done` holds
    // (true) or `timeout` seconds have passed (false).
    bool pollUntil(double timeout, const std::function<bool()>& done);
    // Sleeps the worker; false when the loop is shutting down.
    bool pause(double seconds);
    static std::string didNotQuitText(const std::string& name);

    platform::EventLoop& loop_;
    platform::Workspace& workspace_;
    FrontApplicationRecord& record_;
    platform::PopupMenuPresenter* menus_;
    RecentApplicationsTracker tracker_;
};

}  // namespace qivra::plugins
