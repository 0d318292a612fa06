#include <gtest/gtest.h>

#include "tests/engine/EngineRunFixture.h"
#include "tests/plugins/WorkerRun.h"

namespace qivra {
namespace {

using namespace std::chrono_literals;
using Item = ShortcutRunHistory::Item;

// The seam's own reason, never a macOS settings pane.
const std::string refusal =
    "Requires Accessibility — Qivra Pro is not allowed to use accessibility.";

Action pauseCommand(std::uint32_t id, std::int64_t code) {
    return {EntityID(id),
            "Wait " + std::to_string(code),
            "PauseShortcut",
            {{"actionType", AnyCodable(code)},
             {"appName", AnyCodable("Editor")},
             {"duration", AnyCodable(1)}}};
}

class ManualRunsTest : public testing::EngineRunTest {};

TEST_F(ManualRunsTest, AnUnknownShortcutLeavesOnlyItsDebugLine) {
    EXPECT_FALSE(engine->runShortcut(EntityID(99)));
    loop.advanceBy(1s);
    EXPECT_NE(debugText().find("runShortcut(byID: 99) — shortcut not found!"), std::string::npos);
    EXPECT_TRUE(entries().empty());
    EXPECT_TRUE(sounds.played().empty());
}

TEST_F(ManualRunsTest, AKnownShortcutIsLoggedAndRunsAfterTheDelayWithOneTink) {
    DataStore store;
    store.preferences->soundEnabled = store.preferences->soundFeedback = true;
    store.actions = {scriptedCommand(10, "Say hi", "output:hi")};
    store.actions[0].data["b"] = AnyCodable(1);
    Shortcut daily = shortcutOf(1, "Daily", {10, 11});
    daily.actions[1].isActive = false;  // a deleted command, switched off
    daily.isActive = false;             // requests run inactive shortcuts too
    store.shortcuts = {daily};
    useStore(store);
    std::optional<ExecutionOutcome> outcome;

    EXPECT_TRUE(engine->runShortcut(EntityID(1), [&](const auto& result) { outcome = result; }));
    const std::string debug = debugText();
    EXPECT_NE(debug.find("runShortcut: 'Daily' (actions=2)\n"), std::string::npos);
    EXPECT_NE(debug.find("  action: 'Say hi' class=Scripted keys=[\"b\", \"result\"]\n"),
              std::string::npos);
    EXPECT_NE(debug.find("  action 11 — NOT FOUND in dataStore!\n"), std::string::npos);

    loop.advanceBy(190ms);
    EXPECT_EQ(sounds.played(), std::vector<std::string>{"Tink"});
    EXPECT_EQ(messages(), std::vector<std::string>{"Triggered manually"});
    EXPECT_EQ(scripted->calls, 0) << "the run waits 0.2 s";
    loop.advanceBy(10ms);
    loop.runUntilIdle();
    EXPECT_EQ(scripted->calls, 1);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->output, "hi");
    EXPECT_EQ(engine->runHistory().items, std::vector{Item::shortcut(1)});
    EXPECT_EQ(sounds.played().size(), 1u);
}

// Both through a new store and through an edit of the settings alone, which
// the worker that plays the sound reads from the engine's snapshot.
TEST_F(ManualRunsTest, TheFeedbackSoundNeedsBothPreferences) {
    const std::vector<std::tuple<bool, bool, std::size_t>> cases = {
        {false, false, 0}, {true, false, 0}, {false, true, 0}, {true, true, 1}};
    for (const bool edited : {false, true}) {
        for (const auto& [enabled, feedback, plays] : cases) {
            const auto set = [&, enabled = enabled, feedback = feedback](DataStore& store) {
                store.preferences->soundEnabled = enabled;
                store.preferences->soundFeedback = feedback;
            };
            if (edited) {
                engine->dataStore.edit(set);
            } else {
                DataStore store;
                set(store);
                store.shortcuts = {shortcutOf(1, "Empty", {})};
                useStore(store);
            }
            sounds.clear();
            EXPECT_TRUE(engine->runShortcut(EntityID(1)));
            loop.runUntilIdle();  // the sound plays on a worker
            EXPECT_EQ(sounds.played().size(), plays)
                << (edited ? "edited " : "new store ") << enabled << feedback;
        }
    }
    sounds.makeUnavailable("No sound card here.");
    EXPECT_TRUE(engine->runShortcut(EntityID(1))) << "silence does not stop the run";
    loop.runUntilIdle();
    EXPECT_NE(debugText().find("playRunFeedbackSound: Tink did not play — No sound card here."),
              std::string::npos);
}

TEST_F(ManualRunsTest, CommandsThatNeverNeedAccessibilityMakeNoTrustQuery) {
    DataStore store;
    store.actions = {{EntityID(1), "Note", "MessageShortcut"},
                     {EntityID(2), "Beep", "SoundShortcut"},
                     {EntityID(3), "Say", "SpeechAction"},
                     {EntityID(4), "Last", "QivraShortcut", {{"subAction", AnyCodable("last")}}},
                     pauseCommand(5, 1),
                     pauseCommand(6, 8),
                     // Keys and typing go through the key synthesizer, not the accessibility bus.
                     {EntityID(7), "Press", "KeyShortcut"},
                     {EntityID(8), "Type", "KeyboardShortcut"}};
    store.shortcuts = {shortcutOf(1, "Harmless", {1, 2, 3, 4, 5, 6, 7, 8})};
    useStore(store);
    accessibility.setTrusted(false);
    const int queries = accessibility.trustQueries();

    EXPECT_TRUE(engine->runShortcut(EntityID(1)));
    EXPECT_EQ(accessibility.trustQueries(), queries);
}

TEST_F(ManualRunsTest, MissingTrustRefusesTheRunAndAsksForThePermission) {
    struct Case {
        std::string label;
        Action command;
    };
    const std::vector<Case> cases = {
        {"a window wait", pauseCommand(7, 9)},
        {"a plugin that needs it", {EntityID(7), "Click", "MenuShortcut"}},
    };
    accessibility.setTrusted(false);
    std::size_t requests = 0;
    for (const auto& c : cases) {
        DataStore store;
        store.actions = {c.command};
        // A reference to a deleted command counts as needing accessibility too.
        store.shortcuts = {shortcutOf(1, "Needs it", {7}), shortcutOf(2, "Dangling", {8})};
        useStore(store);
        for (std::uint32_t id : {1u, 2u}) {
            std::optional<ExecutionOutcome> outcome;
            engine->executionLog().set({});
            EXPECT_FALSE(engine->runShortcut(EntityID(id), [&](auto& o) { outcome = o; }))
                << c.label;
            loop.advanceBy(1s);
            EXPECT_EQ(messages(), (std::vector<std::string>{"Triggered manually", refusal}));
            EXPECT_TRUE(entries().back().isError);
            // The desktop is asked once per run; the settings open on every refusal.
            EXPECT_EQ(accessibility.permissionRequests(), 1) << c.label;
            EXPECT_EQ(settingsPanes.opened().size(), ++requests) << c.label;
            ASSERT_TRUE(outcome);
            EXPECT_EQ(outcome->error, refusal);
            EXPECT_EQ(outcome->output, "");
        }
    }
    EXPECT_NE(debugText().find("requestAccessibilityPermission: still not allowed — Qivra Pro is "
                               "not allowed to use accessibility."),
              std::string::npos);
    EXPECT_TRUE(engine->runHistory().isEmpty()) << "a refused run never starts";
    EXPECT_TRUE(sounds.played().empty());
}

TEST_F(ManualRunsTest, ByNameTheFirstShortcutMatchingInAnyCaseRuns) {
    DataStore store;
    store.shortcuts = {shortcutOf(1, "Daily", {}), shortcutOf(2, "DAILY", {})};
    useStore(store);
    engine->runShortcut(std::string("dAiLy"));
    engine->runShortcut(std::string("Weekly"));
    loop.advanceBy(1s);
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_EQ(entries()[0].shortcutName, "Daily");
    EXPECT_EQ(engine->runHistory().items, std::vector{Item::shortcut(1)});
}

TEST_F(ManualRunsTest, ASingleCommandLogsItsOutcomeAsAMenuAction) {
    const std::vector<std::tuple<std::string, std::string, bool>> cases = {
        {"output:Done.", "Menu action: Done.", false},
        {"output:", "Menu action: ", false},
        {"condition:false", "Menu action: condition is false", false},
        {"condition:true", "Menu action: condition is true", false},
        {"failure:It broke.", "Menu action: It broke.", true},
        {"", "Menu action: success", false},
        {"stopped", "Menu action: stopped", false},
    };
    DataStore store;
    for (std::uint32_t i = 0; i < cases.size(); ++i)
        store.actions.push_back(scriptedCommand(i + 1, "Step", std::get<0>(cases[i])));
    store.actions.push_back({EntityID(50), "Odd", "Nope"});
    useStore(store);

    for (std::uint32_t i = 0; i < cases.size(); ++i) {
        engine->runAction(EntityID(i + 1));
        loop.runUntilIdle();
        const LogEntry last = entries().back();
        EXPECT_EQ(last.message, std::get<1>(cases[i]));
        EXPECT_EQ(last.isError, std::get<2>(cases[i]));
        EXPECT_EQ(last.shortcutName, "Step");
    }
    engine->runAction(EntityID(50));
    loop.runUntilIdle();
    EXPECT_EQ(entries().back().message, "Menu action: No plugin registered for class: Nope");
    EXPECT_TRUE(entries().back().isError);
    EXPECT_EQ(engine->runHistory().item(0), Item::action(50)) << "recorded before it ran";

    const auto before = entries().size();
    engine->runAction(EntityID(99));
    loop.runUntilIdle();
    EXPECT_EQ(entries().size(), before);
    EXPECT_EQ(engine->runHistory().item(0), Item::action(50));
}

TEST_F(ManualRunsTest, AWaitRunFromTheMenuLeavesTheMainLoopFree) {
    DataStore store;
    store.actions = {pauseCommand(1, 2)};  // until "Editor" launches, without a time-out
    useStore(store);
    engine->runAction(EntityID(1));

    bool mainLoopTurned = false;
    loop.postAfter(5s, [&] { mainLoopTurned = true; });
    loop.advanceBy(5s);
    EXPECT_TRUE(mainLoopTurned);
    EXPECT_TRUE(entries().empty()) << "still waiting";

    workspace.launch({"editor", "Editor", std::nullopt, 42});
    loop.advanceBy(1s);
    EXPECT_EQ(messages(), std::vector<std::string>{"Menu action: The application launched."});
}

TEST_F(ManualRunsTest, ATestStartsAStoppedEngineAndMasksSecretsInItsDump) {
    engine->stop();
    DataStore store;
    store.preferences->reportEachItem = true;
    useStore(store);
    int reportsShown = 0;
    engine->onShowActivityReport = [&] { ++reportsShown; };
    Action command = scriptedCommand(3, "Unsaved name", "output:" + std::string(500, 'x'));
    command.data["token"] = AnyCodable("abcdefgh12");
    command.data["count"] = AnyCodable(2);

    const auto outcome =
        testing::runOnWorker(loop, [&] { return engine->testSingleAction(command); });
    EXPECT_TRUE(*engine->isRunning);
    EXPECT_EQ(outcome.result, PluginResult::successWithOutput(std::string(500, 'x')));
    const std::string debug = debugText();
    EXPECT_NE(debug.find("testSingleAction: 'Unsaved name' class=Scripted keys=[\"count\", "
                         "\"result\", \"token\"]\n"),
              std::string::npos);
    EXPECT_NE(debug.find("  count = int(2)\n"), std::string::npos);
    EXPECT_NE(debug.find("  token = ab…12\n"), std::string::npos);
    EXPECT_EQ(debug.find("abcdefgh12"), std::string::npos);
    EXPECT_NE(debug.find("  → success: " + std::string(200, 'x') + "\n"), std::string::npos);
    loop.runUntilIdle();
    EXPECT_EQ(messages(), std::vector<std::string>{"Test: success"});
    EXPECT_EQ(reportsShown, 0) << "a test never opens the activity window";
    EXPECT_EQ(engine->runHistory().items, std::vector{Item::action(3)});
}

// What a command types, copies or sends to a model is often a password or a
// private text: a test's dump masks it as it masks a key.
TEST_F(ManualRunsTest, ATestMasksTheTextCommandsTypeCopyAndSend) {
    const struct {
        const char* pluginClass;
        const char* key;
        bool masked;
    } cases[] = {
        {"KeyboardShortcut", "text", true},        {"KeyboardShortcut", "Text", true},
        {"ClipboardShortcut", "text", true},       {"AIAction", "prompt", true},
        {"AIAction", "systemPrompt", true},        {"AIAction", "model", false},
        {"KeyboardShortcut", "dateFormat", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pluginClass) + " " + c.key);
        const std::string value = "my-bank-pin-80412";
        const Action command{EntityID(5), "Private", c.pluginClass, {{c.key, AnyCodable(value)}}};
        testing::runOnWorker(loop, [&] { return engine->testSingleAction(command); });
        const std::string debug = debugText();
        const std::string line = std::string("  ") + c.key + " = ";
        const std::string printed = c.masked ? "my…12" : "string(\"" + value + "\")";
        EXPECT_NE(debug.find(line + printed + "\n"), std::string::npos) << debug;
        if (c.masked) {
            EXPECT_EQ(debug.find(value), std::string::npos) << debug;
        }
    }
}

TEST_F(ManualRunsTest, ATestRefusesIncompleteAndUntrustedCommandsWithoutRunningThem) {
    const std::string untrusted =
        "Accessibility permission is required to test this command. Qivra Pro is not allowed to "
        "use accessibility.";
    Action incomplete = scriptedCommand(1, "Half", "");
    incomplete.data["incomplete"] = AnyCodable(true);
    accessibility.setTrusted(false);

    EXPECT_EQ(engine->testSingleAction(incomplete),
              PluginResult::failure("Fill in the missing part."));
    EXPECT_EQ(engine->testSingleAction(pauseCommand(2, 9)), PluginResult::failure(untrusted));
    const Action noApplication{
        EntityID(3), "No app", "PauseShortcut", {{"actionType", AnyCodable(2)}}};
    EXPECT_EQ(engine->testSingleAction(noApplication),
              PluginResult::failure("Choose an application to wait for."));
    loop.runUntilIdle();

    EXPECT_EQ(messages(), (std::vector<std::string>{"Test: Fill in the missing part.",
                                                    "Test failed: " + untrusted,
                                                    "Test: Choose an application to wait for."}));
    for (const auto& entry : entries())
        EXPECT_TRUE(entry.isError);
    const std::string debug = debugText();
    EXPECT_NE(debug.find("  → INCOMPLETE: Fill in the missing part.\n"), std::string::npos);
    EXPECT_NE(debug.find("  → FAILED: " + untrusted + "\n"), std::string::npos);
    EXPECT_EQ(scripted->calls, 0);
    EXPECT_EQ(accessibility.permissionRequests(), 1);
    EXPECT_TRUE(engine->runHistory().isEmpty());
    EXPECT_EQ(engine->validationMessage({EntityID(4), "x", "Nope"}),
              "No plugin registered for class: Nope");
}

TEST_F(ManualRunsTest, ATestLogsEachKindOfResult) {
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"condition:true", "  → condition: true", "Test: condition is true"},
        {"failure:Nope.", "  → FAILED: Nope.", "Test failed: Nope."},
        {"", "  → success", "Test: success"},
        {"stopped", "  → stopped", "Test: stopped"},
    };
    for (const auto& [result, line, message] : cases) {
        engine->testSingleAction(scriptedCommand(1, "Try", result));
        loop.runUntilIdle();
        EXPECT_EQ(entries().back().message, message);
        EXPECT_NE(debugText().find(line + "\n"), std::string::npos) << line;
    }
}

TEST_F(ManualRunsTest, AFailingShortcutLeavesACoachPromptAndReportsReachTheLog) {
    DataStore store;
    store.actions = {scriptedCommand(1, "Fetch", "failure:timed out"),
                     scriptedCommand(2, "Tell", "output:42")};
    store.actions[1].data["outputDestination"] = AnyCodable("report");
    store.shortcuts = {shortcutOf(1, "X", {1}), shortcutOf(2, "Teller", {2})};
    useStore(store);
    std::vector<std::string> errors;
    engine->onShortcutExecutionError = [&](EntityID id, const std::string& name,
                                           const std::string& message) {
        errors.push_back(id.description() + "/" + name + "/" + message);
    };

    engine->runShortcut(EntityID(1));
    engine->runShortcut(EntityID(2));
    loop.advanceBy(1s);
    EXPECT_EQ(*engine->pendingCoachPrompt,
              "My shortcut \"X\" failed with this error: \u201C"
              "Fetch: timed out\u201D How can I fix it?");
    EXPECT_EQ(errors, std::vector<std::string>{"1/X/Fetch: timed out"});
    // The failure and the report come from different threads: find them by name.
    auto entryOf = [&](const std::string& name) {
        std::vector<LogEntry> found;
        for (const auto& entry : entries())
            if (entry.shortcutName == name) found.push_back(entry);
        return found;
    };
    const auto failed = entryOf("X");
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_EQ(failed[1].message, "Fetch: timed out");
    EXPECT_TRUE(failed[1].isError);
    const auto reported = entryOf("Teller");
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[1].message, "Result from Tell: 42");
    EXPECT_FALSE(reported[1].isError);
}

TEST_F(ManualRunsTest, ShortcutsThatReplayOthersStayOutOfTheHistory) {
    DataStore store;
    store.actions = {{EntityID(1), "Again", "QivraShortcut", {{"subAction", AnyCodable("last")}}},
                     {EntityID(2), "Open", "QivraShortcut", {{"actionType", AnyCodable(1)}}}};
    store.shortcuts = {shortcutOf(1, "Replay", {1}), shortcutOf(2, "Opener", {2, 9})};
    useStore(store);
    engine->runShortcut(EntityID(2));
    engine->runShortcut(EntityID(1));
    loop.advanceBy(1s);
    engine->runAction(EntityID(1));
    loop.runUntilIdle();
    EXPECT_EQ(engine->runHistory().items, std::vector{Item::shortcut(2)});
}

}  // namespace
}  // namespace qivra
