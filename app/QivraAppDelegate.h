#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/EditorWindowPolicy.h"
#include "app/StatusBarMenuManager.h"
#include "app/StepList.h"
#include "engine/LegacyAppDetector.h"
#include "engine/QVEngine.h"
#include "models/preferences/AppPreferenceKeys.h"
#include "platform/alerts/AlertPresenter.h"
#include "platform/alerts/LaterAlerts.h"
#include "platform/bus/SessionBus.h"
#include "platform/notifications/DesktopNotifier.h"
#include "platform/notifications/NotificationCenter.h"
#include "platform/settings/UserDefaults.h"
#include "platform/statusbar/StatusBar.h"
#include "platform/time/MainQueue.h"

namespace qivra::app {

// What the menus' built-in entries show of `engine`; a gone engine reads
// as stopped.
EngineState engineStateOf(const std::shared_ptr<QVEngine>& engine);

// The application's start-up and shutdown in their fixed order. Before the
// main loop runs: the single-instance check, then `willFinishLaunching`; on its first turn:
// `didFinishLaunching`; as it ends (Qt's aboutToQuit): `willTerminate`.
// Every way of quitting (the tray, the product-control command, SIGINT and
// SIGTERM) goes through `terminate`, so the shutdown runs once.
//
// The two ordered phases are step lists: a part of the application adds its
// work to a named step in one line (`didFinishSteps().add(step::mcpServices,
// …)`). The delegate fills the steps whose subjects it holds; the program
// fills the others (the live guide's, speech start-up, the observation).
// Main thread only.
class QivraAppDelegate {
public:
    // The did-finish steps, in order.
    struct step {
        static constexpr const char* guidePreferenceObserver = "guide preference observer";
        static constexpr const char* guideSetupObserver = "guide setup observer";
        static constexpr const char* dockPreferenceObserver = "dock preference observer";
        static constexpr const char* lowerStartupHide = "lower launch hiding";
        static constexpr const char* instanceMonitoring = "instance monitoring";
        static constexpr const char* readOnboarding = "onboarding and install location";
        static constexpr const char* guideOverlay = "guide overlay and narrator";
        static constexpr const char* explainHotkey = "explain hotkey";
        static constexpr const char* mcpServices = "MCP services";
        static constexpr const char* menuCleanUp = "menu clean-up";
        static constexpr const char* cloudMonitoring = "cloud monitoring";
        static constexpr const char* speech = "speech";
        static constexpr const char* coachSettings = "coach settings";
        static constexpr const char* speechPluginObserver = "speech plugin observer";
        static constexpr const char* qivraPluginObserver = "product control observer";
        static constexpr const char* statusBarMenus = "status-bar menus";
        static constexpr const char* launchWindows = "launch windows";
        static constexpr const char* windowCloseObserver = "window close observer";
        static constexpr const char* resignActiveObserver = "resign active observer";
        static constexpr const char* editorRequestObserver = "editor request observer";
        static constexpr const char* handoffObserver = "hand-off observer";
        // Linux: with no tray host the editor is the way in.
        static constexpr const char* trayHostCheck = "tray host check";
        static constexpr const char* idleMemory = "idle memory";
    };
    // The will-terminate steps, in order.
    struct endStep {
        static constexpr const char* observers = "observers";
        static constexpr const char* mcpServices = "MCP services";
        static constexpr const char* launchWatch = "launch watch";
        static constexpr const char* instanceLock = "instance lock";
        static constexpr const char* guideOverlay = "guide overlay";
        static constexpr const char* observation = "observation";
        static constexpr const char* statusItems = "status items";
        static constexpr const char* engine = "engine";
    };

    static constexpr std::string_view onboardingKey = AppPreferenceKeys::hasCompletedOnboarding;
    static constexpr const char* openEditorAtLaunchKey = "qvOpenEditorAtLaunch";
    static constexpr const char* openEditorRequested = "qvOpenEditorRequested";
    static constexpr platform::Duration trayHostWait = std::chrono::seconds(5);
    // When start-up is over, its deferred steps (the tray host check the
    // last) too, and what it used goes back.
    static constexpr platform::Duration startupSettled = std::chrono::seconds(6);

    struct Services {
        platform::UserDefaults& defaults;
        platform::MainQueue& queue;
        platform::NotificationCenter& notifications;
        platform::SessionBus& bus;
        platform::StatusBar& statusBar;
        platform::AlertPresenter& alerts;
        // Where a failed run is told: a notice, never a dialog.
        platform::DesktopNotifier& notifier;
        EditorWindowPolicy& editorWindows;
        LegacyAppDetector& legacyDetector;
        // The engine while it exists.
        std::function<std::shared_ptr<QVEngine>()> engine;
        std::function<void()> openPreferences;
        std::function<void()> openManual;
        // Ends the main loop; its end calls `willTerminate`.
        std::function<void()> quitLoop;
        // A line for the debug log.
        std::function<void(const std::string&)> log;
        // Names hotkeys in the user's bar menus.
        const KeyCodeMap* keys = nullptr;
        // Carries out a speech command's request (action, user info); its
        // answer, when any, goes to the activity log. None: every request
        // is logged as not available.
        std::function<std::optional<std::string>(const std::string&, const platform::UserInfo&)>
            speechPluginAction = {};
        // The Speech entries of the user's bar menus; none: not available.
        std::optional<MenuActions::Speech> speechControls = {};
        // Hands back what the waiting process no longer needs once start-up
        // is over (the freed heap, the pages of start-up's code); none:
        // nothing to hand back.
        std::function<void()> releaseIdleMemory = {};
    };

    explicit QivraAppDelegate(Services services);
    ~QivraAppDelegate();
    QivraAppDelegate(const QivraAppDelegate&) = delete;
    QivraAppDelegate& operator=(const QivraAppDelegate&) = delete;

    // The engine's hooks the application answers: the activity report opens
    // the editor's log; a failed run is told in one desktop notice each (a
    // hotkey pressed again while the editor is in front stacks no dialogs);
    // a failed save shows a warning alert on a later turn, never inside the
    // engine's call.
    void connectEngine(QVEngine& engine);

    // Registers the launch defaults (in memory only) and applies the initial
    // dock policy. The single-instance check comes first, before the engine
    // exists, so a second copy never reads the data store.
    void willFinishLaunching();
    void didFinishLaunching();
    // Runs the will-terminate steps; later calls do nothing.
    void willTerminate();
    // The one quit path: ends the main loop once.
    void terminate();

    StepList& didFinishSteps() { return didFinish_; }
    StepList& willTerminateSteps() { return willTerminate_; }
    StatusBarMenuManager& statusBarMenus() { return statusBarMenus_; }

private:
    void handleQivraPluginAction(const platform::UserInfo& info);
    void wireStatusBarMenus();
    void checkTrayHost();
    void showActivityReport();
    // Runs `task` after `delay` while this delegate exists.
    void later(platform::Duration delay, std::function<void(QivraAppDelegate&)> task);
    std::shared_ptr<QVEngine> engine() const { return services_.engine(); }

    Services services_;
    StatusBarMenuManager statusBarMenus_;
    StepList didFinish_;
    StepList willTerminate_;
    std::optional<platform::NotificationCenter::Registration> dockPreferenceObserver_;
    std::optional<platform::NotificationCenter::Registration> speechPluginObserver_;
    std::optional<platform::NotificationCenter::Registration> qivraPluginObserver_;
    std::optional<platform::NotificationCenter::Registration> editorDeepLinkObserver_;
    bool onboardingComplete_ = false;
    // The engine whose hooks call this delegate, cleared when it goes first.
    std::weak_ptr<QVEngine> engine_;
    // The failed saves' warnings: none once the application quits.
    platform::LaterAlerts warnings_;
    bool terminating_ = false;
    bool terminated_ = false;
    std::shared_ptr<QivraAppDelegate*> self_;
};

}  // namespace qivra::app
