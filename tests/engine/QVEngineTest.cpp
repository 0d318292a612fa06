#include "engine/QVEngine.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <atomic>
#include <thread>

#include "engine/PluginRegistry.h"
#include "platform/files/AtomicFile.h"
#include "platform/log/SystemLog.h"
#include "platform/sim/SimAlertPresenter.h"
#include "platform/sim/SimClipboard.h"
#include "platform/sim/SimConflictWindow.h"
#include "platform/sim/SimEventTap.h"
#include "platform/sim/SimFileManager.h"
#include "platform/sim/SimulatedCloudStorage.h"
#include "platform/sim/SimulatedSecretStore.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/engine/SimulatedEngineSeams.h"
#include "tests/support/TempFolder.h"

namespace qivra {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::readWholeFile;

class Succeeds final : public ActionPlugin {
public:
    std::string_view pluginClass() const override { return "Succeeds"; }
    PluginResult execute(const ActionData&, std::stop_token) override {
        return PluginResult::success();
    }
};

// The temporary folder comes first, so the seams can keep their files there.
class QVEngineTest : public ::testing::Test,
                     protected testing::EngineSeamsRoot,
                     protected testing::SimulatedEngineSeams {
protected:
    QVEngineTest() : SimulatedEngineSeams(root.path()) {}

    std::shared_ptr<QVEngine> makeEngine(LegacyAppDetector& legacyDetector) {
        return QVEngine::create(dependencies(keyring, legacyDetector));
    }
    std::shared_ptr<QVEngine> makeEngine() { return makeEngine(detector); }

    fs::path dataFolder() const { return root / "data" / "qivra-pro" / "store"; }
    fs::path storeFile() const { return dataFolder() / "DataStore.json"; }
    std::string debugText() const {
        return readWholeFile(root / "logs" / "qivra_debug.log").value_or("");
    }
    std::vector<std::string> logMessages(QVEngine& engine) {
        std::vector<std::string> messages;
        for (const auto& entry : engine.executionLog().value())
            messages.push_back(entry.message);
        return messages;
    }
    void writeStore(const DataStore& store) {
        fs::create_directories(dataFolder());
        platform::writeFileAtomically(storeFile(), store.encodeDocument());
    }
    // Sets the data file's modification time.
    void touchStore(platform::TimePoint at) {
        const auto since = at.time_since_epoch();
        const timespec time{
            static_cast<time_t>(std::chrono::floor<std::chrono::seconds>(since).count()),
            static_cast<long>((since % 1s).count())};
        const timespec times[2] = {time, time};
        ASSERT_EQ(utimensat(AT_FDCWD, storeFile().c_str(), times, 0), 0);
    }
    static DataStore storeWithAICommand(const std::string& apiKey) {
        DataStore store;
        store.actions.push_back(
            {EntityID(1), "Ask", "AIAction", {{"apiKey", apiKey}, {"provider", "openai"}}});
        return store;
    }

    platform::SystemLogCapture log;
};

TEST_F(QVEngineTest, CreationWritesNoFileAndTheFirstEditWritesTheStoreAndMarker) {
    auto engine = makeEngine();
    EXPECT_EQ(sync.activeDirectory(), dataFolder());
    EXPECT_TRUE(fs::is_empty(dataFolder()));
    EXPECT_EQ(engine->dataStore->menus.size(), 1u) << "a main menu exists in memory";

    engine->dataStore.edit([](DataStore& store) {
        store.actions.push_back({EntityID(1), "a", "PauseShortcut"});
    });
    engine->noteDataStoreEdited();
    loop.runUntilIdle();  // the save worker
    EXPECT_EQ(DataStore::decodeDocument(*readWholeFile(storeFile())), *engine->dataStore);
    EXPECT_TRUE(fs::exists(dataFolder() / ".qivrapro-established"));
}

TEST_F(QVEngineTest, ThePluginRegistryHoldsExactlyTheThirtyOneKeysInOrder) {
    auto engine = makeEngine();
    const auto& registered = engine->pluginRunner().plugins();
    ASSERT_EQ(registered.size(), 31u);
    for (const auto key : pluginClassKeys())
        EXPECT_TRUE(registered.contains(std::string(key))) << key;
    EXPECT_EQ(pluginClassKeys().front(), "KeyboardShortcut");
    EXPECT_EQ(pluginClassKeys()[23], "AIAction");
    EXPECT_EQ(pluginClassKeys().back(), "QivraShortcut");
    const Action message{EntityID(2), "m", "MessageShortcut"};
    EXPECT_NE(engine->pluginRunner().validate(message), "MessageShortcut is not available yet")
        << "plugins already built are registered themselves";
    // A command whose seam this run lacks (no settings program) fails
    // clearly, not as a missing plugin.
    const Action settings{EntityID(1), "p", "PreferenceShortcut"};
    EXPECT_EQ(engine->pluginRunner().run(settings).failureMessage(),
              "PreferenceShortcut is not available yet");
}

TEST_F(QVEngineTest, CreationMovesAPlainApiKeyIntoTheKeyring) {
    writeStore(storeWithAICommand("sk-test-123456"));
    auto engine = makeEngine();
    loop.runUntilIdle();  // the keyring is used on the save worker
    EXPECT_EQ(engine->dataStore->actions[0].data.at("apiKey"), AnyCodable("<keychain>"));
    EXPECT_EQ(keyring.item("com.halvane.qivrapro", "ai-action-openai-api-key"), "sk-test-123456");
    const std::string file = *readWholeFile(storeFile());
    EXPECT_NE(file.find("<keychain>"), std::string::npos);
    EXPECT_EQ(file.find("sk-test"), std::string::npos);
    EXPECT_NE(debugText().find("Migrated action credentials from DataStore.json into the keyring"),
              std::string::npos);
}

TEST_F(QVEngineTest, AFailingKeyringLeavesTheKeyWhereItWasAndSaysSoOnce) {
    writeStore(storeWithAICommand("sk-test-123456"));
    keyring.setFailing(true);
    auto engine = makeEngine();
    loop.runUntilIdle();
    EXPECT_EQ(engine->dataStore->actions[0].data.at("apiKey"), AnyCodable("sk-test-123456"));
    EXPECT_EQ(debugText().find("Migrated action credentials"), std::string::npos);
    EXPECT_EQ(log.count("[Secrets] Could not move the API key"), 1u);
    for (const auto& line : log.lines())
        EXPECT_EQ(line.find("sk-test"), std::string::npos);

    // Saved again and again: the key stays in the file, and one error entry
    // names the command.
    engine->noteDataStoreEdited();
    loop.runUntilIdle();
    engine->save();
    engine->persistChanges();
    loop.runUntilIdle();
    EXPECT_NE(readWholeFile(storeFile())->find("sk-test-123456"), std::string::npos);
    std::vector<LogEntry> errors;
    for (const auto& entry : engine->executionLog().value())
        if (entry.isError) errors.push_back(entry);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].message,
              "The keyring did not take the secret of the command \"Ask\": it stays in the data "
              "file until a Secret Service answers.");
    for (const auto& entry : engine->executionLog().value())
        EXPECT_EQ(entry.message.find("sk-test"), std::string::npos);

    // Once the keyring answers, the key moves and the marker takes its place.
    keyring.setFailing(false);
    engine->noteDataStoreEdited();
    loop.runUntilIdle();
    EXPECT_EQ(engine->dataStore->actions[0].data.at("apiKey"), AnyCodable("<keychain>"));
    EXPECT_EQ(readWholeFile(storeFile())->find("sk-test"), std::string::npos);
}

TEST_F(QVEngineTest, SecretHeadersWrittenInTheClearMoveAtLoadAndAtEverySave) {
    DataStore older;
    older.actions.push_back(
        {EntityID(1),
         "Greet",
         "WebAPIAction",
         {{"url", AnyCodable("https://api.example.com/items")},
          {"headers",
           AnyCodable(R"({"Authorization": "Bearer t0k3n", "Accept": "text/plain"})")}}});
    writeStore(older);
    auto engine = makeEngine();
    loop.runUntilIdle();
    const AnyCodable marked(R"({"Accept":"text/plain","Authorization":"<keychain>"})");
    EXPECT_EQ(engine->dataStore->actions[0].data.at("headers"), marked);
    EXPECT_EQ(keyring.item("com.halvane.qivrapro", "web-api.api.example.com|authorization"),
              "Bearer t0k3n");
    EXPECT_EQ(readWholeFile(storeFile())->find("t0k3n"), std::string::npos);

    // A value typed later moves at its save; the save after it changes nothing.
    engine->dataStore.edit([](DataStore& store) {
        store.actions[0].data["headers"] = AnyCodable(R"({"X-Api-Key": "k-2", "Accept": "a"})");
    });
    engine->save();
    EXPECT_EQ(engine->dataStore->actions[0].data.at("headers"),
              AnyCodable(R"({"Accept":"a","X-Api-Key":"<keychain>"})"));
    const std::string file = *readWholeFile(storeFile());
    EXPECT_EQ(file.find("k-2"), std::string::npos);
    engine->save();
    EXPECT_EQ(*readWholeFile(storeFile()), file);
}

TEST_F(QVEngineTest, AFailingKeyringKeepsASecretHeaderInTheFileAndSaysSo) {
    DataStore older;
    older.actions.push_back({EntityID(1),
                             "Greet",
                             "WebAPIAction",
                             {{"url", AnyCodable("https://api.example.com")},
                              {"headers", AnyCodable(R"({"Cookie": "id=s3cr3t"})")}}});
    writeStore(older);
    keyring.setFailing(true);
    auto engine = makeEngine();
    loop.runUntilIdle();
    engine->save();
    EXPECT_EQ(engine->dataStore->actions[0].data.at("headers"),
              AnyCodable(R"({"Cookie": "id=s3cr3t"})"));
    EXPECT_NE(readWholeFile(storeFile())->find("id=s3cr3t"), std::string::npos);
    std::vector<std::string> errors;
    for (const auto& entry : engine->executionLog().value())
        if (entry.isError) errors.push_back(entry.message);
    EXPECT_EQ(errors, std::vector<std::string>{
                          "The keyring did not take the secret of the command \"Greet\": it stays "
                          "in the data file until a Secret Service answers."});
    for (const auto& line : log.lines())
        EXPECT_EQ(line.find("s3cr3t"), std::string::npos);
}

TEST_F(QVEngineTest, ResultCodeMigrationRunsOncePerInstallation) {
    DataStore store;
    store.preferences->defaultCommandOnFailure = 2;
    writeStore(store);
    EXPECT_EQ(makeEngine()->dataStore->preferences->defaultCommandOnFailure, 6);
    EXPECT_TRUE(defaults.boolValue("qvShortcutResultCodes"));
    EXPECT_EQ(makeEngine()->dataStore->preferences->defaultCommandOnFailure, 2)
        << "the flag is set: a 2 stays 2";
}

TEST_F(QVEngineTest, DebouncedEditsGiveOneSaveAfterTheLast) {
    auto engine = makeEngine();
    for (int i = 0; i < 3; ++i) {
        engine->noteMenusEdited();
        loop.advanceBy(100ms);
    }
    const auto lastEdit = engine->lastLocalEditTime();
    EXPECT_FALSE(fs::exists(storeFile()));
    loop.advanceBy(299ms);  // 0.399 s after the last edit
    EXPECT_FALSE(fs::exists(storeFile()));
    loop.advanceBy(1ms);
    EXPECT_TRUE(fs::exists(storeFile()));
    EXPECT_EQ(engine->lastLocalEditTime(), lastEdit + 400ms) << "the save moves the edit time on";
}

TEST_F(QVEngineTest, TheSameSaveFailureIsReportedOnce) {
    auto engine = makeEngine();
    int reported = 0;
    engine->onPersistFailure = [&](const std::exception&) { ++reported; };
    // A folder where the data file belongs makes every write fail alike.
    fs::create_directories(storeFile() / "blocker");
    engine->persistChanges();
    loop.runUntilIdle();
    engine->persistChanges();
    loop.runUntilIdle();
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(log.count("[QVEngine] Failed to persist changes: "), 1u);

    fs::remove_all(storeFile());
    engine->persistChanges();  // a success forgets the failure
    loop.runUntilIdle();
    fs::remove(storeFile());
    fs::create_directories(storeFile() / "blocker");
    engine->persistChanges();
    loop.runUntilIdle();
    EXPECT_EQ(reported, 2);
}

// A save whose caller waits for its outcome hands the failure to that caller
// alone, and writes even when a newer save is queued behind it.
TEST_F(QVEngineTest, ASaveWithAnAwaitedOutcomeReportsItToItsCallerOnly) {
    auto engine = makeEngine();
    int reported = 0;
    engine->onPersistFailure = [&](const std::exception&) { ++reported; };
    std::vector<std::string> outcomes;
    const auto record = [&](std::exception_ptr failure) {
        if (!failure) return outcomes.push_back("saved");
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            outcomes.push_back(std::string("failed: ") + error.what());
        }
    };
    fs::create_directories(storeFile() / "blocker");
    engine->saveThen(record);
    engine->persistChanges();
    loop.runUntilIdle();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].rfind("failed: ", 0), 0u);
    EXPECT_EQ(reported, 1) << "only the plain save after it tells the program";

    fs::remove_all(storeFile());
    engine->dataStore.edit([](DataStore& store) {
        store.actions.push_back({EntityID(7), "kept", "PauseShortcut"});
    });
    engine->saveThen(record);
    loop.runUntilIdle();
    EXPECT_EQ(outcomes.back(), "saved");
    EXPECT_NE(platform::readWholeFile(storeFile()).value_or("").find("kept"), std::string::npos);
}

TEST_F(QVEngineTest, ReloadSkipsAFileNotNewerThanTheLastEdit) {
    auto engine = makeEngine();
    engine->noteDataStoreEdited();
    loop.runUntilIdle();
    DataStore remote = *engine->dataStore;
    remote.actions.push_back({EntityID(7), "remote", "PauseShortcut"});
    writeStore(remote);

    touchStore(engine->lastLocalEditTime());
    engine->reloadFromDisk();
    loop.runUntilIdle();
    EXPECT_TRUE(engine->dataStore->actions.empty());
    EXPECT_NE(debugText().find("reloadFromDisk: skipped — in-memory edits are newer than disk"),
              std::string::npos);

    touchStore(engine->lastLocalEditTime() + 1s);
    storage.setSignedIn(true);
    sync.startMonitoring();
    storage.triggerRemoteChange();  // the container's notice reaches reloadFromDisk
    loop.runUntilIdle();
    ASSERT_EQ(engine->dataStore->actions.size(), 1u);
    EXPECT_EQ(engine->dataStore->actions[0].name, "remote");
}

// Three commands and a launcher, as written to disk.
std::string storedWithThreeCommands() {
    DataStore store;
    for (std::uint32_t id = 1; id <= 3; ++id)
        store.actions.push_back({EntityID(id), "command " + std::to_string(id), "PauseShortcut"});
    store.launchers.push_back({EntityID(1), HotkeyTrigger{.keycode = 40, .modifiers = 0}, {}});
    return store.encodeDocument();
}

TEST_F(QVEngineTest, ALauncherOfANewerKindLoadsUnreadAndIsSavedByteForByte) {
    Json document = Json::parse(storedWithThreeCommands());
    document["launchers"].push_back(
        Json::parse(R"({"id": {"rawValue": 9}, "trigger": {"gesture": {"_0": {"fingers": 3}}}})"));
    const std::string text = document.dump(2);
    fs::create_directories(dataFolder());
    platform::writeFileAtomically(storeFile(), text + "\n");

    auto engine = makeEngine();
    loop.runUntilIdle();
    EXPECT_EQ(engine->dataStore->actions.size(), 3u);
    EXPECT_EQ(engine->dataStore->launchers.size(), 1u);
    EXPECT_TRUE(alerts.shown().empty()) << "nothing was set aside";
    for (const auto& entry : fs::directory_iterator(dataFolder()))
        EXPECT_EQ(entry.path().string().find("undecodable"), std::string::npos)
            << "none kept aside";
    ASSERT_EQ(log.count("launchers[1] is kept as written, as this version cannot read it: "
                        "trigger: Invalid number of keys found, expected one."),
              1u);

    // The launchers, the unread one among them, go back byte for byte.
    engine->dataStore.edit([](DataStore& store) { store.actions[0].name = "renamed"; });
    engine->noteDataStoreEdited();
    loop.runUntilIdle();
    const auto launchersOf = [](const std::string& stored) {
        const auto from = stored.find("\"launchers\": [");
        return stored.substr(from, stored.find("\"menus\": [") - from);
    };
    const std::string saved = *readWholeFile(storeFile());
    EXPECT_NE(saved.find("renamed"), std::string::npos);
    EXPECT_EQ(launchersOf(saved), launchersOf(text));
    EXPECT_EQ(Json::parse(saved)["launchers"][1], document["launchers"][1]);
}

TEST_F(QVEngineTest, AFileCutShortLoadsWhatCameBeforeAndSaysOnceWhereTheFileIsKept) {
    platform::SimFileManager files;
    const std::string text = storedWithThreeCommands();
    const std::string cut = text.substr(0, text.find("\"command 3\""));
    fs::create_directories(dataFolder());
    platform::writeFileAtomically(storeFile(), cut);
    alerts.scriptAnswer(0);
    auto dependencies = this->dependencies(keyring, detector);
    dependencies.fileManager = &files;
    auto engine = QVEngine::create(dependencies);
    loop.runUntilIdle();

    ASSERT_EQ(engine->dataStore->actions.size(), 2u) << "every command before the cut";
    EXPECT_EQ(engine->dataStore->actions[1].name, "command 2");
    const fs::path kept = dataFolder() / "DataStore.undecodable-20260101T000000Z.json";
    EXPECT_EQ(readWholeFile(kept), cut);
    const auto shown = alerts.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Some of Your Data Could Not Be Read");
    const auto line = std::count(cut.begin(), cut.end(), '\n') + 1;
    EXPECT_EQ(shown[0].text, "Qivra Pro could not read the file from line " + std::to_string(line) +
                                 " on in DataStore.json and set it aside. The file as it was is "
                                 "kept at:\n" +
                                 kept.string());
    EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"Show in Files", "OK"}));
    EXPECT_EQ(files.revealed(), std::vector<fs::path>{kept});

    // What was read is in the data file again: the next start is quiet.
    engine.reset();
    auto again = QVEngine::create(dependencies);
    loop.runUntilIdle();
    EXPECT_EQ(again->dataStore->actions.size(), 2u);
    EXPECT_EQ(alerts.shown().size(), 1u);
    EXPECT_EQ(readWholeFile(kept), cut);
}

TEST_F(QVEngineTest, StartAndStopLogAndKeepTheRunToken) {
    auto engine = makeEngine();
    loop.runUntilIdle();  // the queued automatic start
    EXPECT_TRUE(*engine->isRunning);
    const auto token = keyring.item("com.halvane.qivrapro", "urlSchemeRunToken");
    ASSERT_TRUE(token);
    EXPECT_EQ(token->size(), 32u);
    EXPECT_TRUE(engine->urlSchemeSecurity().validateRunToken(*token));
    EXPECT_FALSE(engine->urlSchemeSecurity().validateRunToken(token->substr(1) + "0"));

    engine->start();  // a second start changes nothing
    engine->stop();
    engine->start();
    loop.runUntilIdle();
    EXPECT_EQ(keyring.item("com.halvane.qivrapro", "urlSchemeRunToken"), token);
    const auto messages = logMessages(*engine);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "Started"), 2);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "Stopped"), 1);
    EXPECT_EQ(messages.front(), "Started");
}

// Records on which thread the keyring is used.
class ThreadNotingKeyring final : public platform::SecretStore {
public:
    ThreadNotingKeyring(platform::SecretStore& inner, const platform::MainQueue& queue)
        : inner_(inner), queue_(queue) {}
    platform::SeamStatus status() override { return note(), inner_.status(); }
    platform::SecretResult read(std::string_view service, std::string_view account) override {
        return note(), inner_.read(service, account);
    }
    platform::SecretResult store(std::string_view service, std::string_view account,
                                 std::string_view secret) override {
        return note(), inner_.store(service, account, secret);
    }
    platform::SecretResult remove(std::string_view service, std::string_view account) override {
        return note(), inner_.remove(service, account);
    }
    platform::KeyringAccess access() override { return note(), inner_.access(); }
    void requestUnlock() override { note(), inner_.requestUnlock(); }
    std::atomic<int> callsOnMain = 0;
    std::atomic<int> calls = 0;

private:
    void note() {
        ++calls;
        if (queue_.isMainThread()) ++callsOnMain;
    }
    platform::SecretStore& inner_;
    const platform::MainQueue& queue_;
};

TEST_F(QVEngineTest, StartingLeavesTheKeyringToAWorker) {
    ThreadNotingKeyring noting(keyring, loop);
    auto engine = QVEngine::create(dependencies(noting, detector));
    noting.callsOnMain = 0;
    loop.runUntilIdle();  // the queued automatic start and its worker
    ASSERT_TRUE(*engine->isRunning);
    EXPECT_GT(noting.calls.load(), 0);
    EXPECT_EQ(noting.callsOnMain.load(), 0);
    EXPECT_TRUE(keyring.item("com.halvane.qivrapro", "urlSchemeRunToken"));
}

TEST_F(QVEngineTest, StopEndsRunningShortcuts) {
    auto engine = makeEngine();
    loop.runUntilIdle();
    // A shortcut that repeats until it is stopped, a second between passes.
    engine->pluginRunner().registerPlugin(std::make_shared<Succeeds>(), "Succeeds");
    Shortcut forever;
    forever.id = EntityID(1);
    forever.name = "Forever";
    forever.repeatCount = 0;
    forever.repeatPause = 1;
    forever.actions = {{EntityID(1)}};
    const std::vector<Action> commands{{EntityID(1), "ok", "Succeeds"}};
    engine->executor().execute(forever, commands);
    loop.advanceBy(3s);
    EXPECT_EQ(engine->executor().liveRuns(), 1u);
    engine->stop();
    loop.advanceBy(3s);
    EXPECT_EQ(engine->executor().liveRuns(), 0u);
}

TEST_F(QVEngineTest, ClassicEditionKeepsTheEngineStopped) {
    workspace.launch({"com.halvane.tarnik", "Tarnik", std::nullopt, 900});
    platform::SimConflictWindow window;
    LegacyAppDetector classic(workspace, &window, &loop);
    auto engine = makeEngine(classic);
    loop.runUntilIdle();
    EXPECT_FALSE(*engine->isRunning);
    ASSERT_EQ(window.shown.size(), 1u);
    EXPECT_EQ(window.shown[0].title, "Classic Qivra Is Still Running");
}

TEST_F(QVEngineTest, BootLauncherFailuresReachTheActivityLog) {
    DataStore store;
    Launcher boot;
    boot.id = EntityID(1);
    boot.trigger = SystemEventType::boot;
    store.launchers.push_back(boot);
    store.actions.push_back({EntityID(1), "click", "MouseShortcut"});
    Shortcut shortcut;
    shortcut.id = EntityID(1);
    shortcut.name = "At start";
    shortcut.actions = {{EntityID(1)}};
    shortcut.launchers = {{EntityID(1)}};
    store.shortcuts.push_back(shortcut);
    writeStore(store);

    auto engine = makeEngine();
    const auto failureLogged = [&] {
        for (const auto& entry : engine->executionLog().value())
            if (entry.shortcutName == "At start" && entry.isError) return true;
        return false;
    };
    loop.runUntil(failureLogged, 5s);
    EXPECT_TRUE(failureLogged())
        << "the executor's callbacks were in place before the boot launcher fired";
}

TEST_F(QVEngineTest, ReleasedEngineIgnoresItsQueuedStart) {
    auto engine = makeEngine();
    const std::weak_ptr<QVEngine> released = engine;
    engine.reset();
    loop.runUntilIdle();
    EXPECT_TRUE(released.expired());
    EXPECT_FALSE(keyring.item("com.halvane.qivrapro", "urlSchemeRunToken"));
}

TEST_F(QVEngineTest, SavesWriteOnTheSaveWorkerInOrderAndUseTheKeyringThere) {
    writeStore(storeWithAICommand("sk-test-123456"));
    ThreadNotingKeyring noting(keyring, loop);
    auto engine = QVEngine::create(dependencies(noting, detector));
    loop.runUntilIdle();
    noting.callsOnMain = 0;

    // Edits saved one after the other: the file ends with the last one, and
    // the main thread never waited for the keyring or the disk.
    for (int i = 2; i <= 6; ++i) {
        engine->dataStore.edit([i](DataStore& store) {
            store.actions.push_back({EntityID(static_cast<std::uint32_t>(i)),
                                     "edit",
                                     "AIAction",
                                     {{"apiKey", "sk-" + std::to_string(i)}}});
        });
        engine->noteDataStoreEdited();
        EXPECT_EQ(noting.callsOnMain.load(), 0);
    }
    loop.runUntilIdle();
    EXPECT_EQ(noting.callsOnMain.load(), 0);
    const DataStore written = DataStore::decodeDocument(*readWholeFile(storeFile()));
    ASSERT_EQ(written.actions.size(), 6u);
    EXPECT_EQ(written, *engine->dataStore) << "memory holds the markers the file holds";
    EXPECT_EQ(readWholeFile(storeFile())->find("sk-"), std::string::npos);
}

TEST_F(QVEngineTest, AnEditMadeWhileItsCredentialsMoveKeepsTheNewerValue) {
    auto engine = makeEngine();
    loop.runUntilIdle();
    engine->dataStore.edit([](DataStore& store) {
        store.actions.push_back({EntityID(1), "Ask", "AIAction", {{"apiKey", "sk-old"}}});
    });
    engine->noteDataStoreEdited();
    // Edited again before the save's result comes back: the newer text stays.
    engine->dataStore.edit(
        [](DataStore& store) { store.actions[0].data["apiKey"] = AnyCodable("sk-newer"); });
    loop.runUntilIdle();
    EXPECT_EQ(engine->dataStore->actions[0].data.at("apiKey"), AnyCodable("sk-newer"));
}

// The workers' snapshot while the settings are edited on the main thread,
// field by field and whole: a reader on another thread sees only whole
// edits (the two fields each round writes agree), never an edit undone,
// and a snapshot it holds stays as it was taken, whether the engine renews
// the one nobody holds in place or makes another.
TEST_F(QVEngineTest, ReadersOnOtherThreadsSeeWholeSnapshotsThatNeverChangeWhileHeld) {
    auto engine = makeEngine();
    const auto rate = Preferences::fieldPosition("speechRate");
    ASSERT_TRUE(rate);
    const auto wholeEdits = [](const DataStore& store) {
        const auto ahead = store.preferences->speechRate - store.preferences->listenDuration;
        return (ahead == 0 || ahead == 2) &&
               store.preferences->listenDuration == store.nextActionID;
    };
    const auto held = engine->dataStoreSnapshot();
    const Preferences heldAtFirst = *held->preferences;
    engine->dataStore.edit([](DataStore& store) {
        store.preferences->speechRate = store.preferences->listenDuration = 1000;
        store.nextActionID = 1000;
    });

    std::atomic<bool> editing = true;
    std::atomic<int> torn = 0, undone = 0, changedWhileHeld = 0, reads = 0;
    std::thread reader([&] {
        std::int64_t last = 0;
        do {
            const auto snapshot = engine->dataStoreSnapshot();
            // Values, not a copy of the store: a copy would hold its blocks.
            const Preferences first = *snapshot->preferences;
            const std::uint32_t firstCounter = snapshot->nextActionID;
            if (!wholeEdits(*snapshot)) ++torn;
            if (first.speechRate < last) ++undone;
            last = first.speechRate;
            for (int look = 0; look < 50; ++look)
                if (*snapshot->preferences != first || snapshot->nextActionID != firstCounter)
                    ++changedWhileHeld;
            ++reads;
        } while (editing);
    });
    // Each round writes the rate alone, then the rate's partner and the
    // counter in one edit.
    for (std::int64_t round = 1; round <= 20000; ++round) {
        const std::int64_t value = 1000 + 2 * round;
        engine->dataStore.edit(
            [&](DataStore& store) { store.preferences.ownField(*rate).speechRate = value; });
        engine->dataStore.edit([&](DataStore& store) {
            store.preferences->listenDuration = value;
            store.nextActionID = static_cast<std::uint32_t>(value);
        });
    }
    editing = false;
    reader.join();

    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(torn.load(), 0) << "a snapshot mixed two edits";
    EXPECT_EQ(undone.load(), 0) << "a later snapshot was older";
    EXPECT_EQ(changedWhileHeld.load(), 0) << "a held snapshot changed";
    EXPECT_EQ(*held->preferences, heldAtFirst);
    const auto now = engine->dataStoreSnapshot();
    EXPECT_EQ(now->preferences->speechRate, 1000 + 2 * 20000);
    EXPECT_EQ(now->preferences->listenDuration, 1000 + 2 * 20000);
    EXPECT_EQ(*now->preferences, *engine->dataStore->preferences);
}

}  // namespace
}  // namespace qivra
