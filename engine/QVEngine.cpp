#include "engine/QVEngine.h"

#include <system_error>
#include <typeinfo>

#include "engine/PluginRegistry.h"
#include "engine/SecretMigration.h"
#include "models/store/HotkeyActivation.h"
#include "platform/log/SystemLog.h"

namespace qivra {

namespace {

std::weak_ptr<QVEngine>& sharedEngine() {
    static std::weak_ptr<QVEngine> engine;
    return engine;
}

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

std::function<void(const std::exception&)> QVEngine::onPersistFailure;

QVEngine::QVEngine(Dependencies dependencies)
    : hotkeyManager_(dependencies.eventTap, dependencies.loop, dependencies.loop),
      d_(dependencies),
      activityLog_({d_.loop, d_.loop, [&sync = d_.sync] { return sync.activeDirectory(); },
                    [this] { return static_cast<int>(dataStore->preferences.daysSaveReport); }},
                   objectWillChange),
      persistence_({d_.sync, d_.legacyReader, d_.loop,
                    [this](DataStore& store) { return migrateSecretsToKeychain(store); }}),
      aiKeys_(d_.secrets),
      networkPasswords_(d_.secrets),
      keychain_(d_.secrets),
      urlSchemeSecurity_(keychain_),
      pluginRunner_(d_.clipboard, d_.loop),
      lastLocalEditTime_(d_.loop.now()),
      persistTimer_(d_.loop),
      menuRefreshTimer_(d_.loop),
      snapshot_(std::make_shared<const DataStore>()),
      uiObservation_(d_.accessibility, d_.debugLog),
      hotkeyMatcher_(hotkeyManager_, d_.loop, d_.debugLog, hotkeyPolicy_,
                     {[this](EntityID launcher) {
                          return HotkeyActivation::hasActiveTarget(launcher, *dataStore,
                                                                   activeContextSet());
                      },
                      [this](EntityID launcher) { fireShortcutsForLauncher(launcher); }}) {
    // Every change of the store replaces the workers' snapshot.
    dataStore.stream().subscribe([this](const DataStore& store) {
        auto snapshot = std::make_shared<const DataStore>(store);
        std::lock_guard lock(snapshotMutex_);
        snapshot_ = std::move(snapshot);
    });
    dataStore.stream().subscribe(
        [this](const DataStore& store) { noteHotkeyLaunchers(store.launchers); });
}

QVEngine::~QVEngine() {
    d_.sync.onRemoteDataChanged = nullptr;
}

std::shared_ptr<QVEngine> QVEngine::create(Dependencies dependencies) {
    std::shared_ptr<QVEngine> engine(new QVEngine(dependencies));
    engine->initialize();
    return engine;
}

std::shared_ptr<QVEngine> QVEngine::shared() {
    return sharedEngine().lock();
}

void QVEngine::initialize() {
    DataStore loaded = persistence_.loadOrMigrate();
    loaded.ensureMainMenu();
    dataStore.set(std::move(loaded));
    migrateResultCodes();
    activityLog_.load();
    sharedEngine() = weak_from_this();
    registerPlugins();

    DataStore migrated = *dataStore;
    if (migrateSecretsToKeychain(migrated)) {
        dataStore.set(std::move(migrated));
        try {
            persistence_.save(*dataStore);
        } catch (const std::exception&) {
            // The secrets are in the keyring already; the next save writes the file.
        }
        d_.debugLog.write("Migrated action credentials from DataStore.json into the Keychain");
    }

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

void QVEngine::migrateResultCodes() {
    if (d_.defaults.boolValue(resultCodesKey)) return;
    if (dataStore->preferences.defaultCommandOnFailure == 2) {  // messageAndContinue
        dataStore.edit([](DataStore& store) { store.preferences.defaultCommandOnFailure = 6; });
    }
    d_.defaults.setValue(resultCodesKey, true);
}

void QVEngine::registerPlugins() {
    registerActionPlugins(pluginRunner_,
                          {d_.loop, d_.alerts, d_.clipboard, d_.keySynth, d_.workspace,
                           d_.accessibility, d_.notifications, frontApplication_});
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

    processMonitor_.onFrontAppChanged = [weak](const auto&, const ProcessMonitor::AppInfo& app) {
        if (auto engine = weak.lock()) engine->frontApp.set(app);
    };
    processMonitor_.start();
    systemMonitor_.start();

    dateScheduler_.start(dataStore->launchers, [weak](EntityID launcher) {
        if (auto engine = weak.lock()) engine->fireShortcutsForLauncher(launcher);
    });

    urlHandler_.onRunByID = [weak](EntityID id) {
        auto engine = weak.lock();
        if (!engine) return;
        if (auto shortcut = engine->dataStore->shortcut(id))
            engine->executor().execute(*shortcut, engine->dataStoreSnapshot()->actions);
    };
    urlHandler_.onStart = [weak] {
        if (auto engine = weak.lock()) engine->start();
    };
    urlHandler_.onStop = [weak] {
        if (auto engine = weak.lock()) engine->stop();
    };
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

    channelManager_.start(*dataStoreSnapshot());

    d_.loop.post(weakly([](QVEngine& engine) {
        engine.paletteManager_ = std::make_shared<PaletteManager>();
        engine.paletteManager_->pruneStalePanels(engine.dataStore->palettes);
        engine.paletteManager_->applyContextChanges(engine.dataStore->palettes,
                                                    engine.activeContextIDs_);
    }));

    // The executor reports before any launcher can run a shortcut, so the
    // start-up shortcuts' failures reach the activity log too.
    installExecutorCallbacks();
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
    channelManager_.stop();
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
        std::string prompt = "My shortcut \"" + name + "\" failed with this error: " + message +
                             ". How can I fix it?";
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
    const Preferences& preferences = dataStoreSnapshot()->preferences;
    if (!Preferences::playsShortcutFeedback(preferences.soundEnabled, preferences.soundFeedback))
        return;
    // A desktop without a sound device stays silent; the log says why.
    if (!d_.sounds.play("Tink"))
        d_.debugLog.write("playRunFeedbackSound: Tink did not play — " +
                          d_.sounds.status().message);
}

// --- saving and reloading -----------------------------------------------------------

bool QVEngine::migrateSecretsToKeychain(DataStore& store) {
    return qivra::migrateSecretsToKeychain(store, aiKeys_, networkPasswords_);
}

void QVEngine::save() {
    DataStore copy = *dataStore;
    if (migrateSecretsToKeychain(copy)) dataStore.set(copy);
    persistence_.save(copy);
    lastLocalEditTime_ = d_.loop.now();
}

void QVEngine::saveReportingFailure() {
    try {
        save();
        lastFailure_.reset();
    } catch (const std::exception& error) {
        std::string key = failureKey(error);
        if (key == lastFailure_) return;
        lastFailure_ = std::move(key);
        platform::systemLog(std::string("[QVEngine] Failed to persist changes: ") + error.what());
        if (onPersistFailure) onPersistFailure(error);
    }
}

void QVEngine::persistChanges() {
    saveReportingFailure();
}

void QVEngine::commitPendingEditsAndPersist() {
    d_.loop.runOnMainAndWait(weakly([](QVEngine& engine) {
        engine.objectWillChange.send();
        engine.saveReportingFailure();
    }));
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
            engine.paletteManager_->refresh(engine.dataStore->palettes, contexts);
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
        if (engine.paletteManager_)
            engine.paletteManager_->refresh(engine.dataStore->palettes, engine.activeContextIDs_);
    }));
}

void QVEngine::persistSharedStore() {
    if (auto engine = shared()) engine->persistChanges();
}

void QVEngine::commitSharedStore() {
    if (auto engine = shared()) engine->commitPendingEditsAndPersist();
}

void QVEngine::noteSharedStoreEdited() {
    if (auto engine = shared()) engine->noteDataStoreEdited();
}

// --- activity log ---------------------------------------------------------------------

void QVEngine::appendLog(std::string shortcutName, std::string message, bool isError, bool notify) {
    // May be called from the executor's workers: the snapshot is safe to read there.
    const bool report = notify && dataStoreSnapshot()->preferences.reportEachItem;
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
