#include <gtest/gtest.h>

#include <functional>

#include "engine/QVEngine.h"
#include "models/keys/ModifierFlags.h"
#include "tests/engine/EngineSession.h"

namespace qivra {
namespace {

using platform::InterceptedKey;
using platform::KeyEvent;
using Status = HotkeyManager::MonitoringStatus;
namespace Mod = ModifierFlag;

constexpr std::int64_t K = 40, J = 38, L = 37, F5 = 96;
constexpr std::uint64_t cmd = Mod::command;
constexpr std::int32_t otherPid = 77;

KeyEvent down(std::int64_t key, std::uint64_t flags, std::int32_t pid = otherPid) {
    return {KeyEvent::Type::keyDown, key, flags, pid, false};
}
KeyEvent up(std::int64_t key, std::uint64_t flags, std::int32_t pid = otherPid) {
    return {KeyEvent::Type::keyUp, key, flags, pid, false};
}

Launcher hotkey(std::uint32_t id, HotkeyTrigger trigger) {
    return {EntityID(id), trigger};
}

// Launcher 1 is Command-K; shortcut 1 types "Hello" when it fires.
DataStore helloStore() {
    DataStore store;
    store.launchers.push_back(hotkey(1, {.keycode = K, .modifiers = cmd}));
    store.actions.push_back(
        {EntityID(1), "Hello", "KeyboardShortcut", {{"text", AnyCodable("Hello")}}});
    Shortcut shortcut;
    shortcut.id = EntityID(1);
    shortcut.name = "Greet";
    shortcut.actions = {{EntityID(1)}};
    shortcut.launchers = {{EntityID(1)}};
    store.shortcuts.push_back(shortcut);
    return store;
}

class QVEngineHotkeysTest : public testing::EngineSession {
protected:
    std::string typed() const {
        std::string text;
        for (const auto& event : keySynth.events())
            if (event.keyDown) text += event.text + "|";
        return text;
    }
};

TEST_F(QVEngineHotkeysTest, CommandKTypesHelloIntoTheFrontApplication) {
    startEngine(helloStore());
    ASSERT_EQ(*engine->hotkeyMonitoringStatus, Status::active);

    // Our own synthesized keys never reach the matcher.
    EXPECT_FALSE(eventTap.inject(down(K, cmd, eventTap.ownProcessId())).swallowed);
    EXPECT_FALSE(eventTap.inject(up(K, cmd, eventTap.ownProcessId())).swallowed);
    loop.runUntilIdle();
    EXPECT_TRUE(keySynth.events().empty());

    EXPECT_TRUE(eventTap.inject(down(K, cmd)).swallowed);
    EXPECT_TRUE(eventTap.inject(up(K, cmd)).swallowed) << "with Command held it fires at release";
    loop.runUntil([&] { return keySynth.events().size() >= 10; }, std::chrono::seconds(5));
    EXPECT_EQ(typed(), "H|e|l|l|o|");
    for (const auto& event : keySynth.events())
        EXPECT_EQ(event.keyCode, 0) << "characters travel as Unicode text, not key codes";
    EXPECT_EQ(workspace.frontmostApplication()->pid, editorPid);
    const auto log = entries(*engine);
    EXPECT_NE(std::find(log.begin(), log.end(), "Greet: Triggered"), log.end());
}

TEST_F(QVEngineHotkeysTest, TheKeyIsAnsweredBeforeAnythingFires) {
    DataStore store = helloStore();
    store.launchers[0].trigger = HotkeyTrigger{.keycode = F5, .modifiers = 0};  // fires on key-down
    store.preferences->soundEnabled = true;
    store.preferences->soundFeedback = true;
    startEngine(store);
    const std::size_t linesBefore = debugLines().size();

    // The handler only decides: the firing, its log lines, its activity
    // entry and its sound all come after the answer.
    EXPECT_TRUE(eventTap.inject(down(F5, 0)).swallowed);
    const auto lines = debugLines();
    for (std::size_t i = linesBefore; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].find("fireShortcutsForLauncher"), std::string::npos) << lines[i];
    EXPECT_TRUE(sounds.played().empty());
    eventTap.inject(up(F5, 0));

    loop.runUntil([&] { return keySynth.events().size() >= 10; }, std::chrono::seconds(5));
    EXPECT_EQ(typed(), "H|e|l|l|o|");
    EXPECT_EQ(sounds.played(), std::vector<std::string>{"Tink"});
    const auto log = entries(*engine);
    EXPECT_NE(std::find(log.begin(), log.end(), "Greet: Triggered"), log.end());
}

TEST_F(QVEngineHotkeysTest, MonitoringWaitsForTrustAndLogsOnlyChanges) {
    eventTap.setTrusted(false);
    startEngine({});
    EXPECT_EQ(*engine->hotkeyMonitoringStatus, Status::accessibilityRequired);
    EXPECT_FALSE(*engine->hotkeyMonitoringActive);
    EXPECT_EQ(eventTap.tapsCreated(), 0);
    const std::string required =
        "Engine: !Keyboard monitoring is not allowed. Monitoring will resume automatically.";
    EXPECT_EQ(entries(*engine), (std::vector<std::string>{required, "Engine: Started"}));

    eventTap.setTrusted(true);
    loop.advanceBy(std::chrono::seconds(3));
    EXPECT_EQ(*engine->hotkeyMonitoringStatus, Status::active);
    EXPECT_TRUE(*engine->hotkeyMonitoringActive);
    const std::string enabled =
        "Engine: The keyboard listener is enabled and Accessibility permission is available.";
    EXPECT_EQ(entries(*engine).back(), enabled);

    const auto before = entries(*engine).size();
    engine->retryPermissionDependentServices();
    loop.advanceBy(std::chrono::seconds(7));
    EXPECT_EQ(entries(*engine).size(), before) << "refreshes without a change log nothing";
}

TEST_F(QVEngineHotkeysTest, TheTapInterceptsExactlyTheHotkeyStrokesAndFollowsEdits) {
    DataStore store = helloStore();
    HotkeyTrigger sequence{.keycode = J, .modifiers = cmd | Mod::capsLock | Mod::function};
    sequence.sequenceStrokes = {{L, Mod::shift}, {K, cmd}};
    store.launchers.push_back(hotkey(2, sequence));
    store.launchers.push_back(hotkey(3, {}));  // not configured: never matched
    store.launchers.push_back({EntityID(4), SystemEventType::wake});
    startEngine(store);
    EXPECT_EQ(eventTap.interceptedKeys(),
              (std::vector<InterceptedKey>{{L, Mod::shift}, {J, cmd}, {K, cmd}}));

    engine->dataStore.edit([](DataStore& edited) {
        edited.launchers[0] = hotkey(1, {.keycode = F5, .modifiers = 0, .releaseOnly = true});
        edited.launchers.erase(edited.launchers.begin() + 1);
    });
    EXPECT_EQ(eventTap.interceptedKeys(), (std::vector<InterceptedKey>{{F5, 0}}));
    EXPECT_FALSE(eventTap.inject(down(K, cmd)).swallowed) << "the old hotkey is gone";
    EXPECT_FALSE(eventTap.inject(down(F5, 0)).swallowed);
    // Its down reached the application, so the up does too; the edited
    // launcher still fires and types.
    EXPECT_FALSE(eventTap.inject(up(F5, 0)).swallowed);
    loop.runUntilIdle();
    EXPECT_FALSE(keySynth.events().empty());
}

// An edit that leaves the hotkeys' owners alone republishes nothing; every
// edit that changes whether Command-K starts something is followed at once.
TEST_F(QVEngineHotkeysTest, TheKeyFollowsEachEditOfWhatItStarts) {
    startEngine(helloStore());
    const auto taken = [&] {
        const bool swallowed = eventTap.inject(down(K, cmd)).swallowed;
        eventTap.inject(up(K, cmd));
        loop.runUntilIdle();
        return swallowed;
    };
    ASSERT_TRUE(taken());
    struct Case {
        const char* edit;
        std::function<void(DataStore&)> change;
        bool taken;
    };
    for (const auto& step : std::initializer_list<Case>{
             {"a date launcher added",
              [](DataStore& store) {
                  store.linkLauncher({store.nextLauncher(), DateTrigger{}}, 1);
              },
              true},
             {"shortcut off", [](DataStore& store) { store.shortcuts[0].isActive = false; }, false},
             {"a setting changed while it is off",
              [](DataStore& store) { store.preferences->soundFeedback = true; }, false},
             {"shortcut on", [](DataStore& store) { store.shortcuts[0].isActive = true; }, true},
             {"a setting changed while it is on",
              [](DataStore& store) { store.preferences->soundFeedback = false; }, true},
             {"limited to a context not active",
              [](DataStore& store) { store.shortcuts[0].contexts = {{EntityID(9)}}; }, false},
             {"no contexts", [](DataStore& store) { store.shortcuts[0].contexts.clear(); }, true},
             {"reference off",
              [](DataStore& store) { store.shortcuts[0].launchers[0].isActive = false; }, false},
             {"reference on",
              [](DataStore& store) { store.shortcuts[0].launchers[0].isActive = true; }, true},
             {"renamed", [](DataStore& store) { store.shortcuts[0].name = "Hi"; }, true},
         }) {
        engine->dataStore.edit(step.change);
        EXPECT_EQ(taken(), step.taken) << step.edit;
    }
}

// Edits of a hotkey launcher and its shortcut deep in a store of many
// blocks: only the changed block is compared, and what changed in it counts.
TEST_F(QVEngineHotkeysTest, TheKeyFollowsEditsDeepInALargeStore) {
    DataStore store = helloStore();
    store.launchers.clear();
    store.shortcuts.clear();
    for (std::uint32_t id = 1; id <= 100; ++id) {
        Shortcut shortcut;
        shortcut.id = EntityID(id);
        shortcut.name = "Shortcut " + std::to_string(id);
        shortcut.actions = {{EntityID(1)}};
        shortcut.launchers = {{EntityID(id)}};
        store.shortcuts.push_back(shortcut);
        store.launchers.push_back(id == 70 ? hotkey(id, {.keycode = K, .modifiers = cmd})
                                           : Launcher{EntityID(id), DateTrigger{}});
    }
    startEngine(store);
    const auto taken = [&](std::int64_t key) {
        const bool swallowed = eventTap.inject(down(key, cmd)).swallowed;
        eventTap.inject(up(key, cmd));
        loop.runUntilIdle();
        return swallowed;
    };
    ASSERT_TRUE(taken(K));
    struct Case {
        const char* edit;
        std::function<void(DataStore&)> change;
        bool kTaken;
        bool jTaken;
    };
    for (const auto& step : std::initializer_list<Case>{
             {"its key changed in place",
              [](DataStore& edited) {
                  edited.launchers[69].trigger = HotkeyTrigger{.keycode = J, .modifiers = cmd};
              },
              false, true},
             {"a date launcher appended",
              [](DataStore& edited) {
                  edited.linkLauncher({edited.nextLauncher(), DateTrigger{}}, EntityID(2));
              },
              false, true},
             {"its shortcut off", [](DataStore& edited) { edited.shortcuts[69].isActive = false; },
              false, false},
             {"its shortcut on", [](DataStore& edited) { edited.shortcuts[69].isActive = true; },
              false, true},
             {"a hotkey appended at the end",
              [](DataStore& edited) {
                  edited.linkLauncher(
                      hotkey(edited.nextLauncher().rawValue, {.keycode = K, .modifiers = cmd}),
                      EntityID(100));
              },
              true, true},
             {"the first launcher removed, moving every later one",
              [](DataStore& edited) { edited.launchers.erase(edited.launchers.begin()); }, true,
              true},
             {"the hotkey launchers removed",
              [](DataStore& edited) {
                  erase_if(edited.launchers, [](const Launcher& launcher) {
                      return std::holds_alternative<HotkeyTrigger>(launcher.trigger);
                  });
              },
              false, false},
         }) {
        engine->dataStore.edit(step.change);
        EXPECT_EQ(taken(K), step.kTaken) << step.edit;
        EXPECT_EQ(taken(J), step.jTaken) << step.edit;
    }
}

TEST_F(QVEngineHotkeysTest, AMenuAloneTakesTheKeyAndOpensWithoutARun) {
    DataStore store = helloStore();
    store.shortcuts[0].launchers[0].isActive = false;
    QVMenu menu;
    menu.id = EntityID(5);
    menu.name = "Tools";
    menu.launchers = {{EntityID(1)}};
    store.menus.push_back(menu);
    startEngine(store);
    std::vector<EntityID> shown;
    engine->onShowMenus = [&](const std::vector<EntityID>& menus) { shown = menus; };

    EXPECT_TRUE(eventTap.inject(down(K, cmd)).swallowed);
    EXPECT_TRUE(eventTap.inject(up(K, cmd)).swallowed);
    loop.runUntilIdle();
    EXPECT_EQ(shown, std::vector<EntityID>{EntityID(5)});
    EXPECT_TRUE(keySynth.events().empty());
    EXPECT_NE(debugText().find("eligible shortcuts: 0"), std::string::npos);
}

TEST_F(QVEngineHotkeysTest, StopEndsPendingHoldsAndRepeats) {
    DataStore store = helloStore();
    store.launchers[0] = hotkey(1, {.keycode = K, .modifiers = cmd, .holdDuration = 1.0f});
    store.launchers.push_back(hotkey(2, {.keycode = F5, .repeatEnabled = true}));
    store.shortcuts[0].launchers.push_back({EntityID(2)});
    startEngine(store);
    EXPECT_TRUE(eventTap.inject(down(F5, 0)).swallowed);
    EXPECT_TRUE(eventTap.inject(down(K, cmd)).swallowed);
    engine->stop();
    loop.advanceBy(std::chrono::seconds(3));
    const auto debug = debugText();
    std::size_t firings = 0;
    for (auto at = debug.find("fireShortcutsForLauncher"); at != std::string::npos;
         at = debug.find("fireShortcutsForLauncher", at + 1))
        ++firings;
    EXPECT_EQ(firings, 1u) << "only the repeat's own press fired";
}

}  // namespace
}  // namespace qivra
