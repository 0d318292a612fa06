#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/ActivityLog.h"
#include "engine/CloudSyncManager.h"
#include "engine/ContextHotkeyPolicy.h"
#include "engine/DataPersistence.h"
#include "engine/DateScheduler.h"
#include "engine/DebugLog.h"
#include "engine/EditorDeepLink.h"
#include "engine/HotkeyManager.h"
#include "engine/HotkeyMatcher.h"
#include "engine/LegacyAppDetector.h"
#include "engine/PaletteManager.h"
#include "engine/PluginRunner.h"
#include "engine/ProcessMonitor.h"
#include "engine/Published.h"
#include "engine/QivraKeychain.h"
#include "engine/RunHistory.h"
#include "engine/ShortcutExecutor.h"
#include "engine/SystemEventMonitor.h"
#include "engine/URLSchemeHandler.h"
#include "engine/URLSchemeSecurity.h"
#include "engine/remote/ChannelManager.h"
#include "engine/remote/MCPBridge.h"
#include "engine/sharing/LegacyPlistReader.h"
#include "models/commands/TypingTargetContext.h"
#include "models/keys/KeyCodeMap.h"
#include "models/store/DataStore.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/alerts/AlertPresenter.h"
#include "platform/audio/AudioInput.h"
#include "platform/audio/AudioOutput.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/focus/FocusService.h"
#include "platform/keyboard/KeySynth.h"
#include "platform/menus/PopupMenuPresenter.h"
#include "platform/network/NetworkLocations.h"
#include "platform/network/VolumeMounter.h"
#include "platform/notifications/NotificationCenter.h"
#include "platform/pointer/PointerSynth.h"
#include "platform/process/ProcessRunner.h"
#include "platform/script/JavaScriptRuntime.h"
#include "platform/script/ScriptHost.h"
#include "platform/secrets/SecretStore.h"
#include "platform/settings/SettingsOpener.h"
#include "platform/settings/UserDefaults.h"
#include "platform/shortcuts/SystemShortcutsRunner.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/system/SystemCommands.h"
#include "platform/time/EventLoop.h"
#include "platform/time/SerialQueue.h"
#include "platform/time/Timer.h"
#include "platform/trash/Trash.h"
#include "platform/windows/WindowServer.h"
#include "platform/workspace/FileManager.h"
#include "platform/workspace/Workspace.h"
#include "plugins/apps-windows-ui/applications/FrontApplicationRecord.h"
#include "plugins/files-system/NetworkCredentialStore.h"
#include "plugins/input-text-scripts/AIActionKeyStore.h"
#include "plugins/input-text-scripts/WebAPIHeaderSecrets.h"

namespace qivra::platform {
class RecentDocumentsSource;
}  // namespace qivra::platform

namespace qivra {

class GlobalUIObservationCenter;

// The hub of the automation engine: owns the user's data store and every
// runtime member, loads and saves the store, keeps the activity log, and
// connects the trigger sources while it runs. All state lives on the main
// thread; workers read immutable snapshots of the store.
class QVEngine : public std::enable_shared_from_this<QVEngine> {
public:
    using LogEntry = qivra::LogEntry;
    using MonitoringStatus = HotkeyManager::MonitoringStatus;

    // Everything the engine needs from outside; all must outlive it.
    struct Dependencies {
        platform::EventLoop& loop;
        CloudSyncManager& sync;
        platform::SecretStore& secrets;
        platform::UserDefaults& defaults;
        platform::Clipboard& clipboard;
        platform::AlertPresenter& alerts;
        platform::EventTap& eventTap;
        platform::KeySynth& keySynth;
        platform::Workspace& workspace;
        platform::Accessibility& accessibility;
        platform::SoundPlayer& sounds;
        DebugLog& debugLog;
        LegacyPlistReader& legacyReader;
        LegacyAppDetector& legacyDetector;
        platform::NotificationCenter& notifications;
        // The file manager's and other applications' scripting interface.
        platform::ScriptHost& scripts;
        platform::JavaScriptRuntime& javaScript;
        // The mouse, for clicks on other applications' controls.
        platform::PointerSynth& pointer;
        // External programs: the shell command's children.
        const platform::ProcessRunner& processes;
        // Key names on the user's keyboard layout (the key command's
        // messages, the bridge's trigger texts).
        const KeyCodeMap& keys;
        // The remote channels, started and stopped with the engine; none in
        // runs without them.
        ChannelManager* channels = nullptr;
        // Where editor links wait for the editor; none: they are dropped.
        EditorDeepLinkCenter* editorLinks = nullptr;
        // Pop-up menus (the application menus); none in runs without a screen.
        platform::PopupMenuPresenter* popupMenus = nullptr;
        // The system's shortcuts program for the bridge's "shortcuts_" tools;
        // none: they fail to start.
        platform::SystemShortcutsRunner* systemShortcuts = nullptr;
        // Sleep, wake, power-off and network notices; none: they never come.
        platform::SystemEvents* systemEvents = nullptr;
        // The network probe's client; none: every network change reads as lost.
        platform::HttpClient* http = nullptr;
        // What palettes are drawn with; none: palettes never show.
        PaletteSeams* palettes = nullptr;
        // The displays, for window and mouse commands; none: they find no screen.
        const platform::Screen* screen = nullptr;
        // The user's trash, for the file operations; without it they fail
        // as not available.
        platform::Trash* trash = nullptr;
        // The desktop's recently used documents, for the recent-documents
        // menu; none: it lists only what the document command opened.
        platform::RecentDocumentsSource* recentDocuments = nullptr;
        // The file manager, for the folder commands; none: folders open
        // through the workspace.
        platform::FileManager* fileManager = nullptr;
        // The desktop's settings, for the settings-pane command; none: it
        // fails as not available.
        platform::SettingsOpener* settings = nullptr;
        // The system commands (restart, sleep, eject…); none: they fail as not available.
        platform::SystemCommands* systemCommands = nullptr;
        // The desktop's Focus switch; none: the Focus command fails as not available.
        platform::FocusService* focus = nullptr;
        // Network locations and volumes; none: the network command fails as not available.
        platform::NetworkLocations* networkLocations = nullptr;
        platform::VolumeMounter* volumeMounter = nullptr;
        // Where a refused run asks for the accessibility permission; none:
        // the refusal is only logged.
        GlobalUIObservationCenter* uiObservation = nullptr;
        // The window list, for the landing check of clicks on controls;
        // none: the check asks the target application alone.
        const platform::WindowServer* windows = nullptr;
        // The sound server's playing and recording, for the speech command;
        // none: it posts its requests unasked.
        const platform::AudioOutput* audioOutput = nullptr;
        const platform::AudioInput* audioInput = nullptr;
    };

    // The debounce of the autosave and of the menu refresh after menu edits.
    static constexpr double persistDelaySeconds = 0.4;
    // A save that failed is tried again after this long, until one works.
    static constexpr double saveRetryDelaySeconds = 30;
    static constexpr double menuRefreshDelaySeconds = 0.3;
    static constexpr const char* resultCodesKey = "qvShortcutResultCodes";

    // Creates the engine: loads (or migrates) the store, loads the activity
    // log, registers the plugins, moves plaintext credentials into the
    // keyring and queues the automatic start on the main queue.
    static std::shared_ptr<QVEngine> create(Dependencies dependencies);
    ~QVEngine();
    QVEngine(const QVEngine&) = delete;
    QVEngine& operator=(const QVEngine&) = delete;

    // --- published state (main thread) -------------------------------------
    Signal<> objectWillChange;
    Published<bool> isRunning{objectWillChange, false};
    Published<bool> hotkeyMonitoringActive{objectWillChange, false};
    Published<MonitoringStatus> hotkeyMonitoringStatus{objectWillChange, MonitoringStatus::stopped};
    // The user-facing text of the current monitoring status.
    std::string hotkeyMonitoringDetail() const {
        return hotkeyManager_.detail(*hotkeyMonitoringStatus);
    }
    // Edit in place with dataStore.edit(...), then call a note operation.
    Published<DataStore> dataStore{objectWillChange};
    Published<std::optional<ProcessMonitor::AppInfo>> frontApp{objectWillChange};
    Published<std::vector<std::string>> recentAppBundleIDs{objectWillChange};
    Published<std::optional<std::string>> pendingCoachPrompt{objectWillChange};
    // `executionLog`: the activity log, newest entry first.
    Published<LogEntries>& executionLog() { return activityLog_.entries(); }
    const ActivityLog& activityLog() const { return activityLog_; }

    // The store as of the last change, for readers off the main thread.
    std::shared_ptr<const DataStore> dataStoreSnapshot() const;

    // Set by the application.
    std::function<void(EntityID shortcut, const std::string& name, const std::string& message)>
        onShortcutExecutionError;
    std::function<void()> onShowActivityReport;
    // Called once for each new save failure.
    std::function<void(const std::exception&)> onPersistFailure;
    // Called once for each distinct reason the activity log's file could not
    // be written; its entries are written with the next write that works.
    std::function<void(const std::string& failure)> onActivityLogWriteFailure;
    std::function<void(const std::vector<EntityID>& menus)> onShowMenus;
    std::function<void(const std::set<EntityID>& contexts)> onMenuContextsChanged;

    // --- start and stop ------------------------------------------------------
    void start();
    // Stops every source and every running shortcut (a "repeat until
    // stopped" shortcut included); runs in full even when stopped.
    void stop();
    void retryPermissionDependentServices();

    // --- saving and reloading -----------------------------------------------
    // Every write of the data file happens on one save worker, in the order
    // the saves were asked for, from the snapshot of the store at that
    // moment; credentials move into the keyring there too. The note
    // operations, the debounced save and the commit only queue the save and
    // report its failure later on the main thread; the program's loop waits
    // for the last save before it quits.
    //
    // Moves credentials out of the store, then writes it; throws on failure.
    // Waits for the save worker: the program itself never calls it.
    void save();
    // Queues a save as the note operations do; `done` gets its failure (null
    // on success) on the main thread, in place of `onPersistFailure`. Main
    // thread.
    void saveThen(std::function<void(std::exception_ptr failure)> done);
    // Queues a save whose failure is told as the autosave's is (once per
    // distinct cause, through `onPersistFailure`, and tried again after
    // `saveRetryDelaySeconds`); `done` hears on the main thread whether it worked,
    // so that the caller says "done" only once the file holds the change.
    void saveReportingFailureThen(std::function<void(bool saved)> done);
    bool migrateSecretsToKeychain(DataStore& store);
    // Stores the API key a person typed for a language-model provider,
    // replacing its saved key, and reads it back: false when the keyring
    // did not keep it. Any thread: it only asks the keyring, so the editor's
    // key field calls it on a worker.
    bool storeAIKey(const std::string& provider, const std::string& key);
    void persistChanges();
    void commitPendingEditsAndPersist();
    void noteDataStoreEdited();
    void schedulePersistChanges();
    void notePalettesEdited();
    void noteMenusEdited();
    void reloadFromDisk();
    platform::TimePoint lastLocalEditTime() const { return lastLocalEditTime_; }

    // --- activity log ----------------------------------------------------------
    // Makes the entry now and adds it on the main queue; `notify` opens the
    // log window when the user asked for a report after each item.
    void appendLog(std::string shortcutName, std::string message, bool isError, bool notify);
    void applyReportRetention();

    // --- members -----------------------------------------------------------------
    // The runner the plugins are registered with (tests add their own).
    PluginRunner& pluginRunner() { return pluginRunner_; }
    // Created on first use.
    ShortcutExecutor& executor();
    URLSchemeSecurity& urlSchemeSecurity() { return urlSchemeSecurity_; }
    // The receiver of the product's links (main thread).
    URLSchemeHandler& urlSchemeHandler() { return urlHandler_; }
    std::set<EntityID> currentActiveContextIDs() const { return activeContextIDs_; }
    // The handler of the MCP bridge's tools, made on first use (any thread).
    remote::MCPBridge& mcpBridge();
    // Raised while an editor recorder captures a hotkey: the matcher and
    // push-to-talk then let every key through (any thread).
    HotkeyRecordingState& hotkeyRecording() { return hotkeyRecording_; }
    // The migration of the earlier product's data made as this launch
    // loaded the store, else none.
    const std::optional<LegacyMigrationDetail>& lastMigrationDetail() const {
        return persistence_.lastMigrationDetail;
    }
    // The last user application, which the plugins receive (any thread).
    const TypingTargetContext& typingTarget() const { return typingTarget_; }
    // The application the user last worked in, as the plugins remember it
    // (any thread).
    plugins::FrontApplicationRecord& frontApplication() { return frontApplication_; }

    // Plays "Tink" when the preferences ask for a sound on every run.
    void playRunFeedbackSound();

    // --- hotkeys and launcher firing -----------------------------------------
    // The hotkey entry point (key code, the event's flags, key-up): true
    // consumes the key event.
    bool handleHotkey(std::int64_t keycode, std::uint64_t modifiers, bool isKeyUp);
    // Hands the hotkey strokes to the event tap and starts the hotkey
    // manager with handleHotkey; answers whether the tap is active.
    bool installHotkeyMonitoring();
    // Opens the launcher's palettes and menus (queued) and hands every
    // eligible shortcut to the executor, in store order.
    void fireShortcutsForLauncher(EntityID launcher);
    // An active reference to the launcher, an active shortcut, and either no
    // context references or an active one naming an active context.
    bool isShortcutEligible(const Shortcut& shortcut, EntityID launcherID);
    void showLauncherTargets(EntityID launcherID);
    void fireContextLaunchers(const std::set<EntityID>& newlyActiveContextIDs);
    // Fires the system or network launchers of `event` in store order; after
    // sleep and shut-down ones, lets the system go on once the runs end.
    void fireSystemEventLaunchers(SystemEventMonitor::SystemEvent event);

    // --- applications and contexts (main thread) ---------------------------------
    static constexpr std::size_t maxRecentApps = 15;
    // Another application came to the front: remembers it for typing and
    // the recent list, recomputes the contexts and fires its activate (and
    // the previous one's deactivate) launchers.
    void handleFrontAppChanged(const std::optional<ProcessMonitor::AppInfo>& previous,
                               const ProcessMonitor::AppInfo& current);
    // Fires, in stored order, the application launchers of `event` whose
    // path denotes `app`'s bundle.
    void fireApplicationLaunchers(AppEventType event, const ProcessMonitor::AppInfo& app);
    void noteUserAppActivated(const std::optional<std::string>& bundleID);
    void pushRecentApp(const std::string& bundleID);
    // Refreshes the palettes for `activeContextIDs` and tells the menus.
    void applyContextChange(const std::set<EntityID>& activeContextIDs);
    // The bundle path contexts are judged against: the front application's,
    // or while this product is in front, the last other one's.
    std::optional<std::string> effectiveFrontBundlePath();
    // Recomputes the active contexts and the hotkey policy from them, queues
    // the palette and menu update and fires the context launchers when a
    // context became active.
    void refreshContexts();

    // --- running on request (any thread unless noted) -----------------------------
    using RunCompletion = ShortcutExecutor::Completion;
    // A manual run reaches the executor this long after the request.
    static constexpr double manualRunDelaySeconds = 0.2;
    static constexpr const char* controlSource = "Qivra Control";

    // Logs the request and hands the shortcut to the executor 0.2 s later;
    // false when it does not exist or needs accessibility that is missing
    // (then `completion` gets the refusal). Active or not, engine running or not.
    bool runShortcut(EntityID id, RunCompletion completion = {});
    // Runs the first shortcut whose name matches, ignoring case; false when
    // no shortcut has that name.
    bool runShortcut(const std::string& name);
    bool actionRequiresAccessibility(const Action& action) const;
    // True when an active command needs accessibility or is missing.
    bool shortcutRequiresAccessibility(const Shortcut& shortcut) const;

    // Runs one stored command on a worker (the caller's thread when that is
    // a worker already) and logs its outcome as "Menu action: …".
    void runAction(EntityID id);
    // Notes a single command in the run history, on the main thread.
    void recordActionRun(const Action& action);
    // The editor's test: starts a stopped engine, dumps the parameters to the
    // debug log, validates, checks accessibility, runs on the calling thread
    // and returns the plugin's result. Never opens the activity window.
    PluginResult testSingleAction(const Action& action);
    std::optional<std::string> validationMessage(const Action& action) const;

    // The last ten shortcuts and single commands run (main thread).
    const ShortcutRunHistory& runHistory() const { return runHistory_; }
    // The shortcut the editor shows, for "testEdited".
    Published<std::optional<EntityID>> editedShortcutID{objectWillChange};

    // Product control: "toggleEngine", "lastAction", "previousAction",
    // "testEdited", "runByName"; other commands are ignored. Main thread.
    void handleQivraControl(const std::string& command,
                            const std::optional<std::string>& shortcutName);
    // Runs history item `index` again (0 = last); refuses when there is none.
    void rerunHistoryItem(std::int64_t index);
    // Logs the refusal under "Qivra Control" and queues its alert.
    void reportControlError(const std::string& text);
    void showControlAlert(const std::string& text);

private:
    // Tells what loading set aside of a data file, and where the file is kept.
    void showSetAsideAlert(const DataPersistence::SetAsideFile& file);
    struct SaveOutcome;
    enum class SaveKind { always, onlyWhenCredentialsMoved };
    // On the save worker: moves the credentials of a copy and writes it.
    SaveOutcome writeSnapshot(std::shared_ptr<const DataStore> snapshot, SaveKind kind);
    // On the main thread: queues a save whose outcome comes back to
    // finishSave on the main queue.
    void queueSave(SaveKind kind, std::function<void(std::exception_ptr)> done = {});
    // Puts the markers of moved credentials into the store (where the
    // command was not edited meanwhile), logs secrets the keyring refused
    // once each, and stamps a successful save.
    void applySaveOutcome(const SaveOutcome& outcome);
    void finishSave(const SaveOutcome& outcome,
                    const std::function<void(std::exception_ptr)>& done);

    void recordShortcutRun(const Shortcut& shortcut);
    void runSingleCommand(const Action& action);
    // Through the observation centre when the program gave one.
    void requestAccessibilityPermission();
    void logTestOutcome(const Action& action, const std::string& debugLine,
                        const std::string& message, bool isError);

    explicit QVEngine(Dependencies dependencies);
    void initialize();
    void migrateResultCodes();
    void registerPlugins();
    void installExecutorCallbacks();
    // The link handler's callbacks, set once at creation (nothing clears
    // them), so a link that starts the program is served.
    void installLinkCallbacks();
    // Releases the system's sleep delay once no run is live, or after
    // `checksLeft` more checks 0.1 s apart.
    void releaseSleepDelayWhenIdle(int checksLeft);
    void fireBootLaunchers();
    void installProcessMonitorCallbacks();
    // Replaces the palette manager with a new one showing the palettes of
    // the active contexts; none without palette seams.
    void startPaletteManager();
    bool isOwnApplication(const std::optional<std::string>& bundleID) const;
    void handleMonitoringStatus(MonitoringStatus status);
    void saveReportingFailure();
    // Tells a save's failure as the autosave does, and queues the retry.
    void reportSaveFailure(std::exception_ptr failure);
    std::string shortcutName(EntityID id) const;
    template <class F>
    std::function<void()> weakly(F&& body);

    // The sources; the hotkey manager's key handler is the engine's.
    HotkeyManager hotkeyManager_;
    ProcessMonitor processMonitor_;
    SystemEventMonitor systemMonitor_;
    DateScheduler dateScheduler_;
    URLSchemeHandler urlHandler_;
    ShortcutRunHistory runHistory_;

    Dependencies d_;
    ActivityLog activityLog_;
    DataPersistence persistence_;
    plugins::AIActionKeyStore aiKeys_;
    plugins::NetworkCredentialStore networkPasswords_;
    plugins::WebAPIHeaderSecrets webApiHeaders_;
    QivraKeychain keychain_;
    plugins::FrontApplicationRecord frontApplication_;
    TypingTargetContext typingTarget_;
    URLSchemeSecurity urlSchemeSecurity_;
    PluginRunner pluginRunner_;
    std::shared_ptr<ShortcutExecutor> executor_;
    std::shared_ptr<PaletteManager> paletteManager_;
    std::set<EntityID> activeContextIDs_;
    std::set<EntityID> previouslyActiveContextIDs_;
    std::optional<std::string> lastUserFrontBundlePath_;
    platform::TimePoint lastLocalEditTime_;
    platform::Timer persistTimer_;
    platform::Timer saveRetryTimer_;
    platform::Timer menuRefreshTimer_;
    std::optional<std::string> lastFailure_;  // the autosave's last reported failure key

    // The workers' snapshot of the store; unchanged while anyone else holds
    // it. Taken and replaced under the mutex.
    mutable std::mutex snapshotMutex_;
    std::shared_ptr<DataStore> snapshot_;
    // After a change of the store: the snapshot becomes the store, the
    // hotkeys follow an edit of the records.
    void publishSnapshot(const DataStore& store);
    std::once_flag mcpBridgeMade_;
    std::unique_ptr<remote::MCPBridge> mcpBridge_;

    // Hotkeys: the matcher follows the store's launchers.
    HotkeyRecordingState hotkeyRecording_;
    HotkeyMatcher hotkeyMatcher_;
    // Re-indexes and republishes the hotkeys as far as the edit from
    // `previous` to `store` needs it.
    void noteHotkeyLaunchers(const DataStore& previous, const DataStore& store);
    EntityIDSet activeContextSet() const;

    // Commands whose secret the keyring refused, already named in the log.
    std::set<EntityID> keptSecretsReported_;
    // The number of saves queued: a save that is not the last queued skips
    // its write, since a newer snapshot follows it.
    std::atomic<std::uint64_t> savesQueued_ = 0;
    // Last: their tasks use the members above, and destruction waits for them.
    platform::SerialQueue feedbackSounds_;
    platform::SerialQueue saves_;
};

// Queued work holds the engine weakly and does nothing once it is gone.
template <class F>
std::function<void()> QVEngine::weakly(F&& body) {
    return [weak = weak_from_this(), body = std::forward<F>(body)]() mutable {
        if (auto self = weak.lock()) body(*self);
    };
}

}  // namespace qivra
