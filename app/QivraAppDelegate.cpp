#include "app/QivraAppDelegate.h"

#include <set>

#include "models/preferences/AppPreferenceKeys.h"
#include "plugins/input-text-scripts/QivraPlugin.h"

namespace qivra::app {

namespace {

using namespace std::chrono_literals;

std::vector<std::string> didFinishOrder() {
    using s = QivraAppDelegate::step;
    return {s::guidePreferenceObserver,
            s::guideSetupObserver,
            s::dockPreferenceObserver,
            s::lowerStartupHide,
            s::instanceMonitoring,
            s::readOnboarding,
            s::guideOverlay,
            s::explainHotkey,
            s::mcpServices,
            s::menuCleanUp,
            s::cloudMonitoring,
            s::speech,
            s::coachSettings,
            s::speechPluginObserver,
            s::qivraPluginObserver,
            s::statusBarMenus,
            s::launchWindows,
            s::windowCloseObserver,
            s::resignActiveObserver,
            s::editorRequestObserver,
            s::handoffObserver,
            s::trayHostCheck,
            s::idleMemory};
}

std::vector<std::string> willTerminateOrder() {
    using s = QivraAppDelegate::endStep;
    return {s::observers,    s::mcpServices, s::launchWatch, s::instanceLock,
            s::guideOverlay, s::observation, s::statusItems, s::engine};
}

}  // namespace

EngineState engineStateOf(const std::shared_ptr<QVEngine>& engine) {
    if (!engine) return {};
    EngineState state{true, *engine->isRunning, *engine->hotkeyMonitoringActive, {}};
    // The newest entry of a shortcut: the engine's own entries ("Engine")
    // name none.
    std::set<std::string, std::less<>> shortcuts;
    for (const auto& shortcut : engine->dataStore->shortcuts)
        shortcuts.insert(shortcut.name);
    for (const auto& entry : engine->executionLog().value())
        if (shortcuts.contains(entry.shortcutName)) {
            state.lastRun = {entry.shortcutName, entry.isError};
            break;
        }
    return state;
}

QivraAppDelegate::QivraAppDelegate(Services services)
    : services_(std::move(services)),
      statusBarMenus_(services_.statusBar, [this] { return engineStateOf(engine()); }),
      didFinish_(didFinishOrder()),
      willTerminate_(willTerminateOrder()),
      warnings_(services_.queue, services_.alerts),
      self_(std::make_shared<QivraAppDelegate*>(this)) {
    auto& notifications = services_.notifications;
    auto& defaults = services_.defaults;
    auto& editor = services_.editorWindows;
    didFinish_.add(step::dockPreferenceObserver, [this, &notifications, &defaults, &editor] {
        dockPreferenceObserver_ = notifications.observe(
            std::string(AppPreferenceKeys::dockVisibilityDidChange),
            [&defaults, &editor](const platform::UserInfo&) {
                editor.setKeepInDock(defaults.boolValue(EditorWindowPolicy::keepInDockKey));
            });
    });
    didFinish_.add(step::lowerStartupHide, [&editor] { editor.lowerStartupHide(); });
    didFinish_.add(step::instanceMonitoring, [this] {
        services_.legacyDetector.startModernInstanceMonitoring(services_.bus);
    });
    // Linux installs no application bundle to move: only the value is read.
    didFinish_.add(step::readOnboarding,
                   [this, &defaults] { onboardingComplete_ = defaults.boolValue(onboardingKey); });
    didFinish_.add(step::speechPluginObserver, [this, &notifications] {
        speechPluginObserver_ =
            notifications.observe("qvSpeechPluginAction", [this](const platform::UserInfo& info) {
                const auto action = platform::textValue(info, "action");
                if (!action) return;
                std::optional<std::string> note =
                    "Speech action \"" + *action + "\" is not available yet.";
                if (services_.speechPluginAction)
                    note = services_.speechPluginAction(*action, info);
                if (!note) return;
                if (const auto engine = services_.engine ? services_.engine() : nullptr)
                    engine->appendLog("Speech", *note, false, false);
                else
                    services_.log(*note);
            });
    });
    didFinish_.add(step::qivraPluginObserver, [this, &notifications] {
        qivraPluginObserver_ = notifications.observe(
            plugins::QivraPlugin::notificationName,
            [this](const platform::UserInfo& info) { handleQivraPluginAction(info); });
    });
    didFinish_.add(step::statusBarMenus, [this] {
        later(500ms, [](QivraAppDelegate& self) { self.wireStatusBarMenus(); });
    });
    // Linux opens no window by itself: the editor shows at launch only for
    // onboarding (where the application would be activated) or when asked.
    didFinish_.add(step::launchWindows, [this, &defaults] {
        if (!onboardingComplete_) {
            later(300ms,
                  [](QivraAppDelegate& self) { self.services_.editorWindows.showEditorWindow(); });
            return;
        }
        services_.queue.post([weak = std::weak_ptr(self_)] {
            if (const auto self = weak.lock())
                (*self)->services_.editorWindows.hideTitledWindowsAtLaunch();
        });
        if (defaults.boolValue(openEditorAtLaunchKey))
            later(250ms,
                  [](QivraAppDelegate& self) { self.services_.editorWindows.showEditorWindow(); });
    });
    didFinish_.add(step::editorRequestObserver, [this, &notifications, &editor] {
        editorDeepLinkObserver_ = notifications.observe(
            openEditorRequested,
            [&editor](const platform::UserInfo&) { editor.showEditorWindow(); });
    });
    // Any sender may raise the editor, and nothing more: the signal carries
    // no arguments.
    didFinish_.add(step::handoffObserver, [this, &editor] {
        services_.bus.subscribe(LegacyAppDetector::handoffInterface,
                                LegacyAppDetector::handoffMember,
                                [weak = std::weak_ptr(self_), &editor] {
                                    if (weak.lock()) editor.showEditorWindow();
                                });
    });
    didFinish_.add(step::trayHostCheck, [this] {
        later(trayHostWait, [](QivraAppDelegate& self) { self.checkTrayHost(); });
    });
    didFinish_.add(step::idleMemory, [this] {
        if (!services_.releaseIdleMemory) return;
        later(startupSettled, [](QivraAppDelegate& self) { self.services_.releaseIdleMemory(); });
    });

    // Only the preference observer goes; the others stay to the end.
    willTerminate_.add(endStep::observers, [this] { dockPreferenceObserver_.reset(); });
    willTerminate_.add(endStep::launchWatch,
                       [this] { services_.legacyDetector.stopModernInstanceMonitoring(); });
    willTerminate_.add(endStep::instanceLock,
                       [this] { services_.legacyDetector.releaseInstanceLock(); });
    willTerminate_.add(endStep::statusItems, [this] { statusBarMenus_.removeAllStatusItems(); });
    willTerminate_.add(endStep::engine, [this] {
        if (const auto live = engine()) {
            live->stop();
            live->commitPendingEditsAndPersist();
        }
    });
}

QivraAppDelegate::~QivraAppDelegate() {
    if (const auto engine = engine_.lock()) {
        engine->onShowActivityReport = nullptr;
        engine->onShortcutExecutionError = nullptr;
        engine->onPersistFailure = nullptr;
        engine->onActivityLogWriteFailure = nullptr;
    }
}

void QivraAppDelegate::later(platform::Duration delay,
                             std::function<void(QivraAppDelegate&)> task) {
    services_.queue.postAfter(delay, [weak = std::weak_ptr(self_), task = std::move(task)] {
        if (const auto self = weak.lock()) task(**self);
    });
}

void QivraAppDelegate::connectEngine(QVEngine& engine) {
    engine_ = engine.weak_from_this();
    engine.onShowActivityReport = [this] { showActivityReport(); };
    engine.onShortcutExecutionError = [this](EntityID, const std::string& name,
                                             const std::string& message) {
        services_.notifier.notify({"Shortcut \u201C" + name + "\u201D Failed", message});
    };
    engine.onPersistFailure = [this](const std::exception& error) {
        warnings_.show(
            {"Could Not Save Shortcuts", error.what(), {"OK"}, platform::AlertStyle::Warning});
    };
    engine.onActivityLogWriteFailure = [this](const std::string& failure) {
        warnings_.show({"Could Not Save the Activity Log",
                        failure + "\n\nThe entries are kept and written as soon as the file can be "
                                  "written.",
                        {"OK"},
                        platform::AlertStyle::Warning});
    };
}

void QivraAppDelegate::willFinishLaunching() {
    auto& defaults = services_.defaults;
    defaults.registerDefaults({{EditorWindowPolicy::keepInDockKey, false},
                               {"sttProvider", "apple"},
                               {"ttsProvider", "apple"},
                               {"listenOnDevice", true}});
    defaults.registerDefaults({{openEditorAtLaunchKey, false},
                               {"qvShowGuideSignsInEditor", false},
                               {"qvSelectedPreferencesTab", 0}});
    services_.editorWindows.applyInitialDockPolicy(defaults.boolValue(onboardingKey));
}

void QivraAppDelegate::didFinishLaunching() {
    didFinish_.run();
}

void QivraAppDelegate::terminate() {
    if (terminating_) return;
    terminating_ = true;
    warnings_.quitting();
    services_.quitLoop();
}

void QivraAppDelegate::willTerminate() {
    if (terminated_) return;
    terminated_ = true;
    warnings_.quitting();
    willTerminate_.run();
}

void QivraAppDelegate::showActivityReport() {
    services_.notifications.post(openEditorRequested, {{"auxSection", "log"}});
    services_.editorWindows.showEditorWindow();
}

void QivraAppDelegate::handleQivraPluginAction(const platform::UserInfo& info) {
    const auto action = platform::textValue(info, "action");
    if (!action) return;
    services_.queue.post(
        [this, action = *action, name = platform::textValue(info, "shortcutName")] {
            if (action == "openEditor") {
                services_.editorWindows.showEditorWindow();
            } else if (action == "openPreferences") {
                services_.openPreferences();
            } else if (action == "quit") {
                terminate();
            } else if (action == "showReport") {
                showActivityReport();
            } else if (const auto live = engine()) {
                live->handleQivraControl(action, name);
            }
        });
}

void QivraAppDelegate::wireStatusBarMenus() {
    const auto live = engine();
    if (!live) return;
    const std::weak_ptr<QVEngine> weakEngine = live;
    auto& actions = statusBarMenus_.actions;
    actions.runShortcut = [weakEngine](EntityID id) {
        if (const auto e = weakEngine.lock()) e->runShortcut(id);
    };
    actions.runAction = [weakEngine](EntityID id) {
        if (const auto e = weakEngine.lock()) e->runAction(id);
    };
    actions.openEditor = [this] { services_.editorWindows.showEditorWindow(); };
    actions.openManual = services_.openManual;
    actions.openPreferences = services_.openPreferences;
    actions.quit = [this] { terminate(); };
    actions.keys = services_.keys;
    actions.speech = services_.speechControls;
    const auto update = [this, weakEngine](const std::set<EntityID>& contexts) {
        const auto e = weakEngine.lock();
        if (!e) return;
        const EntityIDSet active(contexts.begin(), contexts.end());
        const DataStore& store = *e->dataStore;
        statusBarMenus_.updateBarMenus(store.menus, store, active);
    };
    live->onShowMenus = [weak = std::weak_ptr(self_),
                         weakEngine](const std::vector<EntityID>& ids) {
        const auto self = weak.lock();
        const auto e = weakEngine.lock();
        if (self && e) (*self)->statusBarMenus_.showMenus(ids, *e->dataStore);
    };
    live->onMenuContextsChanged = [weak = std::weak_ptr(self_),
                                   update](const std::set<EntityID>& contexts) {
        if (weak.lock()) update(contexts);
    };
    update(live->currentActiveContextIDs());
}

void QivraAppDelegate::checkTrayHost() {
    if (services_.statusBar.hostAvailable()) return;
    services_.log(
        "No system tray is showing icons 5 seconds after start; the editor opens instead. "
        "Icons appear once a tray starts.");
    services_.editorWindows.showEditorWindow();
}

}  // namespace qivra::app
