#include "engine/QVEngine.h"

#include <algorithm>
#include <system_error>
#include <typeinfo>

#include "engine/PluginRegistry.h"
#include "engine/ReportRetention.h"
#include "engine/SecretMigration.h"
#include "models/store/HotkeyActivation.h"
#include "models/store/RecordLookup.h"
#include "platform/log/SystemLog.h"
#include "platform/text/Trim.h"

namespace qivra {

namespace {

// The text that tells one save failure from another: domain, code and
// description, as the platform's errors carry them.
std::string failureKey(const std::exception& error) {
    if (const auto* system = dynamic_cast<const std::system_error*>(&error)) {
        return std::string(system->code().category().name()) + ":" +
               std::to_string(system->code().value()) + ":" + system->what();
    }
    return std::string(typeid(error).name()) + ":0:" + error.what();
}

bool isErrorStatus(HotkeyManager::MonitoringStatus status) {
    using Status = HotkeyManager::MonitoringStatus;
    return status == Status::accessibilityRequired || status == Status::secureInput ||
           status == Status::recovering;
}

}  // namespace

QVEngine::QVEngine(Dependencies dependencies)
    : hotkeyManager_(dependencies.eventTap, dependencies.loop, dependencies.loop),
      processMonitor_(dependencies.workspace),
      systemMonitor_({dependencies.systemEvents, dependencies.http, dependencies.loop,
                      dependencies.loop, dependencies.defaults, dependencies.debugLog}),
      dateScheduler_(dependencies.loop, dependencies.loop, dependencies.alerts),
      urlHandler_([&secrets = dependencies.secrets, &loop = dependencies.loop](
                      std::optional<std::string> token, std::function<void(bool)> done) {
          // The keyring may block: never on the main thread.
          loop.async([&secrets, &loop, token = std::move(token), done = std::move(done)] {
              QivraKeychain keychain(secrets);
              const bool valid = URLSchemeSecurity(keychain).validateRunToken(token);
              loop.post([done, valid] { done(valid); });
          });
      }),
      d_(dependencies),
      activityLog_(
          {d_.loop, d_.loop, d_.loop, [&sync = d_.sync] { return sync.activeDirectory(); },
           [this] { return retentionDaysFor(dataStore->preferences->daysSaveReport); },
           [this](const std::string& failure) {
               platform::systemLog("[QVEngine] Failed to write the activity log: " + failure);
               if (onActivityLogWriteFailure) onActivityLogWriteFailure(failure);
           }},
          objectWillChange),
      persistence_({d_.sync, d_.legacyReader, d_.loop,
                    [this](DataStore& store) { return migrateSecretsToKeychain(store); }}),
      aiKeys_(d_.secrets),
      networkPasswords_(d_.secrets),
      webApiHeaders_(d_.secrets),
      keychain_(d_.secrets),
      urlSchemeSecurity_(keychain_),
      pluginRunner_(d_.clipboard, d_.loop),
      lastLocalEditTime_(d_.loop.now()),
      persistTimer_(d_.loop),
      saveRetryTimer_(d_.loop),
      menuRefreshTimer_(d_.loop),
      snapshot_(std::make_shared<DataStore>()),
      hotkeyMatcher_(hotkeyManager_, d_.loop, d_.debugLog, hotkeyRecording_,
                     {[this] {
                          return HotkeyActivation::launchersWithActiveTarget(*dataStore,
                                                                             activeContextSet());
                      },
                      // The matcher fires on the main thread, after the key is answered.
                      [this](EntityID launcher) { fireShortcutsForLauncher(launcher); }}),
      feedbackSounds_(d_.loop),
      saves_(d_.loop) {
    // Every change of the store renews the workers' snapshot; the one it
    // replaces tells the hotkeys what the edit changed. A change of the
    // settings alone leaves the hotkeys and their targets as they were: as
    // the snapshot holds every block of the store, an edit of a record
    // gives its table a block of its own, and a settings-only edit none.
    dataStore.stream().subscribe([this](const DataStore& store) { publishSnapshot(store); });
}

QVEngine::~QVEngine() {
    d_.sync.onRemoteDataChanged = nullptr;
}

std::shared_ptr<QVEngine> QVEngine::create(Dependencies dependencies) {
    std::shared_ptr<QVEngine> engine(new QVEngine(dependencies));
    engine->initialize();
    return engine;
}

remote::MCPBridge& QVEngine::mcpBridge() {
    std::call_once(mcpBridgeMade_, [this] {
        mcpBridge_ = std::make_unique<remote::MCPBridge>(weak_from_this(), d_.loop, d_.loop,
                                                         d_.keys, d_.systemShortcuts);
    });
    return *mcpBridge_;
}

void QVEngine::initialize() {
    DataStore loaded = persistence_.loadOrMigrate();
    for (const auto& file : persistence_.lastSetAside)
        d_.loop.post(weakly([file](QVEngine& engine) { engine.showSetAsideAlert(file); }));
    loaded.ensureMainMenu();
    dataStore.set(std::move(loaded));
    migrateResultCodes();
    activityLog_.load();
    registerPlugins();
    installLinkCallbacks();

    // Typed credentials move into the keyring on the save worker, which
    // writes the file only when some moved.
    queueSave(SaveKind::onlyWhenCredentialsMoved);

    d_.sync.onRemoteDataChanged = weakly([](QVEngine& engine) { engine.reloadFromDisk(); });

    d_.loop.post(weakly([](QVEngine& engine) {
        if (*engine.isRunning) return;
        if (engine.d_.legacyDetector.isLegacyQivraRunning()) {
            engine.d_.legacyDetector.showConflictAlertIfNeeded();
            return;
        }
        engine.start();
    }));
}

void QVEngine::showSetAsideAlert(const DataPersistence::SetAsideFile& file) {
    std::string parts;
    for (std::size_t i = 0; i < file.parts.size(); ++i)
        parts += (i == 0 ? "" : i + 1 == file.parts.size() ? " and " : ", ") + file.parts[i].what;
    platform::Alert alert{"Some of Your Data Could Not Be Read",
                          "Qivra Pro could not read " + parts + " in " + d_.sync.dataStoreFile +
                              " and set " + (file.parts.size() == 1 ? "it" : "them") +
                              " aside. The file as it was is kept at:\n" + file.keptAs.string(),
                          {"OK"},
                          platform::AlertStyle::Warning};
    if (d_.fileManager == nullptr) return static_cast<void>(d_.alerts.runModal(alert));
    alert.buttons = {"Show in Files", "OK"};
    alert.defaultButton = alert.cancelButton = 1;
    if (d_.alerts.runModal(alert) == 0) d_.fileManager->revealItem(file.keptAs);
}

void QVEngine::migrateResultCodes() {
    if (d_.defaults.boolValue(resultCodesKey)) return;
    if (dataStore->preferences->defaultCommandOnFailure == 2) {  // messageAndContinue
        dataStore.edit([](DataStore& store) { store.preferences->defaultCommandOnFailure = 6; });
    }
    d_.defaults.setValue(resultCodesKey, true);
}

void QVEngine::registerPlugins() {
    PluginSeams seams{d_.loop,       d_.alerts,        d_.clipboard,     d_.keySynth,
                      d_.workspace,  d_.accessibility, d_.notifications, frontApplication_,
                      typingTarget_, d_.scripts,       d_.javaScript,    d_.pointer,
                      d_.processes,  d_.keys,          d_.popupMenus};
    seams.screen = d_.screen;
    seams.windows = d_.windows;
    seams.secrets = &d_.secrets;
    seams.http = d_.http;
    seams.systemShortcuts = d_.systemShortcuts;
    seams.trash = d_.trash;
    seams.sounds = &d_.sounds;
    seams.audioOutput = d_.audioOutput;
    seams.audioInput = d_.audioInput;
    seams.recentDocuments = d_.recentDocuments;
    seams.fileManager = d_.fileManager;
    seams.settings = d_.settings;
    seams.systemCommands = d_.systemCommands;
    seams.focus = d_.focus;
    seams.networkLocations = d_.networkLocations;
    seams.volumeMounter = d_.volumeMounter;
    registerActionPlugins(pluginRunner_, seams);
}

void QVEngine::publishSnapshot(const DataStore& store) {
    // Only this thread replaces the snapshot: it reads it without the lock.
    const bool sameRecords = sharesRecords(*snapshot_, store);
    if (sameRecords) {
        std::lock_guard lock(snapshotMutex_);
        // No reader holds the snapshot, and none can take it while the lock
        // is held: it takes the store's settings and counters in place (its
        // record tables hold the store's records already), sparing an
        // allocation and a reference count per table.
        if (snapshot_.use_count() == 1) {
            // A reader on another thread may just have let go of it: its
            // reads happen before these writes.
            std::atomic_thread_fence(std::memory_order_acquire);
            *snapshot_ = store;
            return;
        }
    }
    auto snapshot = std::make_shared<DataStore>(store);
    std::shared_ptr<DataStore> previous;
    {
        std::lock_guard lock(snapshotMutex_);
        previous = std::exchange(snapshot_, std::move(snapshot));
    }
    if (!sameRecords) noteHotkeyLaunchers(*previous, store);
}

std::shared_ptr<const DataStore> QVEngine::dataStoreSnapshot() const {
    std::lock_guard lock(snapshotMutex_);
    return snapshot_;
}

ShortcutExecutor& QVEngine::executor() {
    if (!executor_) {
        executor_ =
            ShortcutExecutor::create(pluginRunner_, d_.loop, d_.clipboard, d_.alerts, d_.debugLog);
    }
    return *executor_;
}

// --- start and stop -------------------------------------------------------------

void QVEngine::start() {
    if (*isRunning) return;
    std::weak_ptr<QVEngine> weak = weak_from_this();

    hotkeyManager_.onMonitoringStatusChanged = [weak](MonitoringStatus status) {
        if (auto engine = weak.lock()) engine->handleMonitoringStatus(status);
    };
    hotkeyMonitoringActive.set(installHotkeyMonitoring());

    installProcessMonitorCallbacks();
    processMonitor_.start();
    systemMonitor_.onEvent = [weak](SystemEventMonitor::SystemEvent event) {
        if (auto engine = weak.lock()) engine->fireSystemEventLaunchers(event);
    };
    systemMonitor_.start();

    dateScheduler_.start(dataStore->launchers, [weak](EntityID launcher) {
        if (auto engine = weak.lock()) engine->fireShortcutsForLauncher(launcher);
    });

    // The keyring may wait for the user to unlock it, or for a D-Bus time-out
    // when nobody can: never on the main thread, where keys held by the
    // event tap would stay frozen meanwhile. The worker holds only the
    // keyring, which outlives the loop's workers, so a quit during the wait
    // cannot leave the engine to be destroyed there.
    d_.loop.async([&secrets = d_.secrets] {
        QivraKeychain keychain(secrets);
        URLSchemeSecurity(keychain).runToken();
    });
    urlHandler_.registerHandler();

    if (d_.channels) {
        // Runs are started from the main thread, where the engine lives.
        d_.channels->setOnRunShortcut([weak, &loop = d_.loop](EntityID id) {
            loop.post([weak, id] {
                if (auto engine = weak.lock()) engine->runShortcut(id);
            });
        });
        d_.channels->setOnNotRun([weak, &loop = d_.loop](const std::string& note) {
            loop.post([weak, note] {
                if (auto engine = weak.lock()) engine->appendLog("Remote", note, true, false);
            });
        });
        d_.channels->start(dataStoreSnapshot());
    }

    // The executor reports before any launcher can run a shortcut (the
    // refresh fires the context launchers), so the start-up shortcuts'
    // failures reach the activity log too.
    installExecutorCallbacks();
    refreshContexts();
    d_.loop.post(weakly([](QVEngine& engine) { engine.startPaletteManager(); }));
    fireBootLaunchers();

    isRunning.set(true);
    appendLog("Engine", "Started", false, false);
}

void QVEngine::stop() {
    hotkeyManager_.stop();
    hotkeyMonitoringActive.set(false);
    processMonitor_.stop();
    systemMonitor_.stop();
    dateScheduler_.stopAll();
    if (d_.channels) d_.channels->stop();
    hotkeyManager_.resetSequence();
    hotkeyMatcher_.reset();
    // Running shortcuts end too; one that repeats until stopped would
    // otherwise go on after the engine is off.
    if (executor_) executor_->forceStop();
    d_.loop.post(weakly([](QVEngine& engine) {
        if (!engine.paletteManager_) return;
        engine.paletteManager_->closeAllPanels();
        engine.paletteManager_.reset();
    }));
    isRunning.set(false);
    appendLog("Engine", "Stopped", false, false);
}

void QVEngine::retryPermissionDependentServices() {
    if (!*isRunning) return;
    hotkeyManager_.refreshMonitoringStatus();
    hotkeyMonitoringActive.set(hotkeyManager_.isActive());
}

void QVEngine::handleMonitoringStatus(MonitoringStatus status) {
    hotkeyMonitoringStatus.set(status);
    hotkeyMonitoringActive.set(status == MonitoringStatus::active);
    appendLog("Engine", hotkeyManager_.detail(status), isErrorStatus(status), false);
}

void QVEngine::installExecutorCallbacks() {
    std::weak_ptr<QVEngine> weak = weak_from_this();
    ShortcutExecutor& runs = executor();
    runs.onError = [weak](EntityID id, const std::string& message) {
        auto engine = weak.lock();
        if (!engine) return;
        const std::string name = engine->shortcutName(id);
        engine->appendLog(name, message, true, true);
        // The error is quoted whole: it may end in its own full stop, and its
        // words are not the user's request.
        std::string prompt = "My shortcut \"" + name + "\" failed with this error: \u201C" +
                             message + "\u201D How can I fix it?";
        engine->d_.loop.post([weak, id, name, message, prompt = std::move(prompt)] {
            auto engine = weak.lock();
            if (!engine) return;
            engine->pendingCoachPrompt.set(prompt);
            if (engine->onShortcutExecutionError)
                engine->onShortcutExecutionError(id, name, message);
        });
    };
    runs.onReport = [weak](EntityID id, const std::string& text) {
        if (auto engine = weak.lock())
            engine->appendLog(engine->shortcutName(id), text, false, true);
    };
    runs.onInputRunStarting = [&workspace = d_.workspace] { workspace.prepareOwnWindowInFront(); };
    runs.onRunRefused = [weak](const Shortcut& shortcut) {
        if (auto engine = weak.lock())
            engine->appendLog(shortcut.name, ShortcutExecutor::refusalMessage(shortcut.name), true,
                              false);
    };
    runs.onShortcutWillRun = [weak](const Shortcut& shortcut) {
        if (auto engine = weak.lock())
            engine->d_.loop.runOnMain(
                engine->weakly([shortcut](QVEngine& self) { self.recordShortcutRun(shortcut); }));
    };
}

std::string QVEngine::shortcutName(EntityID id) const {
    // Called from the executor's workers as well: read the snapshot.
    if (auto shortcut = dataStoreSnapshot()->shortcut(id)) return shortcut->name;
    return "Unknown";
}

void QVEngine::fireBootLaunchers() {
    std::vector<EntityID> boot;
    for (const auto& launcher : dataStore->launchers) {
        const auto* event = std::get_if<SystemEventType>(&launcher.trigger);
        if (event && *event == SystemEventType::boot) boot.push_back(launcher.id);
    }
    for (EntityID id : boot)
        fireShortcutsForLauncher(id);
}

void QVEngine::playRunFeedbackSound() {
    const auto snapshot = dataStoreSnapshot();
    const Preferences& preferences = *snapshot->preferences;
    if (!Preferences::playsShortcutFeedback(preferences.soundEnabled, preferences.soundFeedback))
        return;
    // Opening a sound device may wait for the sound server: never on the
    // main thread. A desktop without a sound device stays silent; the log
    // says why.
    feedbackSounds_.async([&sounds = d_.sounds, &debugLog = d_.debugLog] {
        if (!sounds.play("Tink"))
            debugLog.write("playRunFeedbackSound: Tink did not play — " + sounds.status().message);
    });
}

// --- saving and reloading -----------------------------------------------------------

bool QVEngine::migrateSecretsToKeychain(DataStore& store) {
    return qivra::migrateSecretsToKeychain(store, aiKeys_, networkPasswords_, webApiHeaders_);
}

bool QVEngine::storeAIKey(const std::string& provider, const std::string& key) {
    const std::string trimmed = platform::trimmedWhitespace(key);
    if (trimmed.empty()) return false;
    aiKeys_.save(provider, trimmed);
    return aiKeys_.load(provider) == trimmed;
}

struct QVEngine::SaveOutcome {
    std::shared_ptr<const DataStore> saved;  // the snapshot the save began with
    SecretMigrationOutcome credentials;
    std::vector<Action> movedCommands;  // the changed commands, as written
    bool wrote = false;
    std::exception_ptr failure;
};

QVEngine::SaveOutcome QVEngine::writeSnapshot(std::shared_ptr<const DataStore> snapshot,
                                              SaveKind kind) {
    SaveOutcome outcome;
    outcome.saved = std::move(snapshot);
    const DataStore& saved = *outcome.saved;
    try {
        const bool holdsCredentials =
            std::any_of(saved.actions.begin(), saved.actions.end(), mayHoldMovableSecret);
        // Only a store with credentials to move is copied.
        std::optional<DataStore> moved;
        if (holdsCredentials) {
            moved.emplace(saved);
            outcome.credentials =
                moveSecretsToKeychain(*moved, aiKeys_, networkPasswords_, webApiHeaders_);
            for (EntityID id : outcome.credentials.changed)
                outcome.movedCommands.push_back(*store::firstWithID(moved->actions, id));
        }
        if (kind == SaveKind::onlyWhenCredentialsMoved && outcome.movedCommands.empty())
            return outcome;
        persistence_.write(moved ? *moved : saved);
        outcome.wrote = true;
        if (kind == SaveKind::onlyWhenCredentialsMoved)
            d_.debugLog.write("Migrated action credentials from DataStore.json into the keyring");
    } catch (const std::exception&) {
        outcome.failure = std::current_exception();
    }
    return outcome;
}

void QVEngine::queueSave(SaveKind kind, std::function<void(std::exception_ptr)> done) {
    const std::uint64_t ticket = ++savesQueued_;
    saves_.async([this, weak = weak_from_this(), snapshot = dataStoreSnapshot(), kind, ticket,
                  done = std::move(done)] {
        // A newer save is queued: its snapshot holds this one's edits too.
        // A save whose outcome is awaited writes all the same.
        if (!done && kind == SaveKind::always && ticket != savesQueued_.load()) return;
        auto outcome = std::make_shared<SaveOutcome>(writeSnapshot(snapshot, kind));
        d_.loop.post([weak, outcome, done] {
            if (auto engine = weak.lock()) engine->finishSave(*outcome, done);
        });
    });
}

void QVEngine::applySaveOutcome(const SaveOutcome& outcome) {
    if (!outcome.movedCommands.empty()) {
        dataStore.edit([&](DataStore& store) {
            for (const Action& moved : outcome.movedCommands) {
                const Action* before = store::firstWithID(outcome.saved->actions, moved.id);
                for (std::size_t index = 0; index < store.actions.size(); ++index) {
                    const Action& live = std::as_const(store.actions)[index];
                    if (live.id == moved.id && before && live.data == before->data)
                        store.actions[index].data = moved.data;
                }
            }
        });
    }
    // One error entry per command whose secret stays in the file; a command
    // that no longer keeps one may be named again later.
    const std::set<EntityID> kept(outcome.credentials.keptInFile.begin(),
                                  outcome.credentials.keptInFile.end());
    std::erase_if(keptSecretsReported_, [&](EntityID id) { return !kept.contains(id); });
    for (EntityID id : outcome.credentials.keptInFile) {
        if (!keptSecretsReported_.insert(id).second) continue;
        const Action* command = store::firstWithID(outcome.saved->actions, id);
        appendLog("Engine",
                  "The keyring did not take the secret of the command \"" +
                      (command ? command->name : id.description()) +
                      "\": it stays in the data file until a Secret Service answers.",
                  true, false);
    }
    if (outcome.wrote) lastLocalEditTime_ = d_.loop.now();
}

void QVEngine::save() {
    ++savesQueued_;  // the saves queued before need not write: this one is newer
    std::optional<SaveOutcome> outcome;
    saves_.async([this, &outcome, snapshot = dataStoreSnapshot()] {
        outcome.emplace(writeSnapshot(snapshot, SaveKind::always));
    });
    saves_.waitUntilIdle();
    applySaveOutcome(*outcome);
    if (outcome->failure) std::rethrow_exception(outcome->failure);
}

void QVEngine::finishSave(const SaveOutcome& outcome,
                          const std::function<void(std::exception_ptr)>& done) {
    applySaveOutcome(outcome);
    if (!outcome.failure) {
        lastFailure_.reset();
        saveRetryTimer_.cancel();
    }
    if (done) return done(outcome.failure);
    reportSaveFailure(outcome.failure);
}

void QVEngine::reportSaveFailure(std::exception_ptr failure) {
    if (!failure) return;
    // The store keeps the change: a later save writes it.
    saveRetryTimer_.startOneShot(platform::seconds(saveRetryDelaySeconds),
                                 [this] { saveReportingFailure(); });
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        std::string key = failureKey(error);
        if (key == lastFailure_) return;
        lastFailure_ = std::move(key);
        platform::systemLog(std::string("[QVEngine] Failed to persist changes: ") + error.what());
        if (onPersistFailure) onPersistFailure(error);
    }
}

void QVEngine::saveThen(std::function<void(std::exception_ptr failure)> done) {
    queueSave(SaveKind::always, std::move(done));
}

void QVEngine::saveReportingFailureThen(std::function<void(bool saved)> done) {
    queueSave(SaveKind::always, [this, done = std::move(done)](std::exception_ptr failure) {
        reportSaveFailure(failure);
        if (done) done(!failure);
    });
}

void QVEngine::saveReportingFailure() {
    queueSave(SaveKind::always);
}

void QVEngine::persistChanges() {
    saveReportingFailure();
}

void QVEngine::commitPendingEditsAndPersist() {
    d_.loop.runOnMainAndWait(weakly([](QVEngine& engine) {
        engine.objectWillChange.send();
        engine.saveReportingFailure();
    }));
    // A caller off the main thread returns once the file is written; on the
    // main thread (quitting) the loop waits for the save worker instead.
    if (!d_.loop.isMainThread()) saves_.waitUntilIdle();
}

void QVEngine::noteDataStoreEdited() {
    lastLocalEditTime_ = d_.loop.now();
    objectWillChange.send();
    saveReportingFailure();
}

void QVEngine::schedulePersistChanges() {
    persistTimer_.startOneShot(platform::seconds(persistDelaySeconds),
                               [this] { saveReportingFailure(); });
}

void QVEngine::notePalettesEdited() {
    lastLocalEditTime_ = d_.loop.now();
    schedulePersistChanges();
    d_.loop.post(weakly([contexts = activeContextIDs_](QVEngine& engine) {
        if (engine.paletteManager_)
            engine.paletteManager_->refreshPanels(engine.dataStore->palettes, contexts);
    }));
}

void QVEngine::noteMenusEdited() {
    lastLocalEditTime_ = d_.loop.now();
    schedulePersistChanges();
    menuRefreshTimer_.startOneShot(platform::seconds(menuRefreshDelaySeconds), [this] {
        if (onMenuContextsChanged) onMenuContextsChanged(activeContextIDs_);
    });
}

void QVEngine::reloadFromDisk() {
    auto loaded = persistence_.load();
    if (!loaded) return;
    const auto modified = persistence_.storeModificationDate();
    if (modified && *modified <= lastLocalEditTime_) {
        d_.debugLog.write("reloadFromDisk: skipped — in-memory edits are newer than disk");
        return;
    }
    loaded->ensureMainMenu();
    d_.loop.post(weakly([store = std::move(*loaded)](QVEngine& engine) mutable {
        engine.dataStore.set(std::move(store));
        if (!engine.paletteManager_) return;
        engine.paletteManager_->pruneStalePanels(engine.dataStore->palettes);
        engine.paletteManager_->applyContextChanges(engine.dataStore->palettes,
                                                    engine.activeContextIDs_);
    }));
}

// --- activity log ---------------------------------------------------------------------

void QVEngine::appendLog(std::string shortcutName, std::string message, bool isError, bool notify) {
    // May be called from the executor's workers: the snapshot is safe to read there.
    const bool report = notify && dataStoreSnapshot()->preferences->reportEachItem;
    activityLog_.append(std::move(shortcutName), std::move(message), isError,
                        report ? weakly([](QVEngine& engine) {
                            if (engine.onShowActivityReport) engine.onShowActivityReport();
                        })
                               : std::function<void()>{});
}

void QVEngine::applyReportRetention() {
    activityLog_.applyRetention();
}

}  // namespace qivra
