#include <gtest/gtest.h>

#include <algorithm>

#include "engine/QVEngine.h"
#include "tests/engine/EngineSession.h"

namespace qivra {
namespace {

Shortcut shortcut(std::uint32_t id, std::string name, std::vector<LauncherReference> launchers,
                  std::vector<ContextReference> contexts = {}) {
    Shortcut made;
    made.id = EntityID(id);
    made.name = std::move(name);
    made.launchers = std::move(launchers);
    made.contexts = std::move(contexts);
    return made;
}

class LauncherFiringTest : public testing::EngineSession {
protected:
    // The debug lines of the firings, without the executor's.
    std::vector<std::string> firingLines() const {
        std::vector<std::string> lines;
        bool firing = false;
        for (const auto& line : debugLines()) {
            firing = firing || line.starts_with("fireShortcutsForLauncher");
            if (firing && !line.starts_with("executor:")) lines.push_back(line);
        }
        return lines;
    }
};

TEST_F(LauncherFiringTest, SkipsIneligibleShortcutsAndRunsTheRestInStoreOrder) {
    DataStore store;
    store.preferences->soundEnabled = store.preferences->soundFeedback = true;
    store.launchers.push_back({EntityID(7), SystemEventType::wake});
    store.contexts.push_back({EntityID(3), "Mail"});
    Shortcut withCommand = shortcut(5, "Second", {{EntityID(7)}});
    withCommand.actions = {{EntityID(1)}, {EntityID(1), false}};
    store.actions.push_back({EntityID(1), "wait", "PauseShortcut", {{"seconds", AnyCodable(0)}}});
    store.shortcuts = {
        shortcut(1, "Switched off", {{EntityID(7), false}}),
        shortcut(2, "First", {{EntityID(8)}, {EntityID(7)}}),
        shortcut(3, "Resting", {{EntityID(7)}}),
        shortcut(4, "Elsewhere", {{EntityID(7)}}, {{EntityID(3), false}, {EntityID(9)}}),
        withCommand,
    };
    store.shortcuts[2].isActive = false;
    startEngine(store);
    sounds.clear();

    engine->fireShortcutsForLauncher(EntityID(7));
    loop.runUntilIdle();
    EXPECT_EQ(firingLines(),
              (std::vector<std::string>{
                  "fireShortcutsForLauncher: launcher=7, total shortcuts=5",
                  "  shortcut 'First' — eligible (no context restrictions)",
                  "  shortcut 'Resting' — SKIPPED (not active)",
                  "  shortcut 'Elsewhere' has 2 contexts: [\"id=3 active=false\", \"id=9 "
                  "active=true\"]",
                  // Context 3 (any application) is active, but its reference is off.
                  "  activeContextIDs: [3]",
                  "    ctx 3: refActive=false exists=true engineActive=true",
                  "    ctx 9: refActive=true exists=false engineActive=false",
                  "  context check result: false",
                  "  shortcut 'Second' — eligible (no context restrictions)",
                  "eligible shortcuts: 2",
                  "  executing: 'First' (active=true, actions=0)",
                  "  executing: 'Second' (active=true, actions=2)",
              }));
    const auto log = entries(*engine);
    EXPECT_EQ(std::vector<std::string>(log.end() - 4, log.end()),
              (std::vector<std::string>{"Resting: Skipped — shortcut is inactive",
                                        "Elsewhere: Skipped — required context is not active",
                                        "First: Triggered", "Second: Triggered"}));
    EXPECT_EQ(sounds.played(), (std::vector<std::string>{"Tink", "Tink"}));
}

// A launcher that fires faster than its shortcut ends: the firings past the
// executor's room each leave an error entry, and none is run.
TEST_F(LauncherFiringTest, FiringsBeyondTheExecutorsRoomEachLeaveAnEntry) {
    DataStore store;
    store.launchers.push_back({EntityID(7), SystemEventType::wake});
    Shortcut held = shortcut(1, "Held", {{EntityID(7)}});
    held.actions = {{EntityID(1)}};
    store.actions.push_back({EntityID(1), "wait", "PauseShortcut", {{"seconds", AnyCodable(10)}}});
    store.shortcuts = {held};
    startEngine(store);
    constexpr std::size_t room =
        ShortcutExecutor::maxRunningRuns + ShortcutExecutor::maxWaitingRuns;

    for (std::size_t i = 0; i < room + 3; ++i)
        engine->fireShortcutsForLauncher(EntityID(7));
    loop.runUntilIdle();
    const auto log = entries(*engine);
    EXPECT_EQ(std::vector<std::string>(log.end() - 4, log.end()),
              (std::vector<std::string>{
                  "Held: Triggered", "Held: !Held was fired too often and was not run",
                  "Held: Triggered", "Held: !Held was fired too often and was not run"}))
        << "each refused firing says so beside its trigger";
    EXPECT_EQ(std::count(log.begin(), log.end(), "Held: !Held was fired too often and was not run"),
              3);
    EXPECT_EQ(engine->executor().liveRuns(), room);
}

TEST_F(LauncherFiringTest, AnUnusedLauncherWritesTwoLinesAndOpensItsMenus) {
    DataStore store;
    store.shortcuts = {shortcut(1, "Other", {{EntityID(2)}})};
    QVMenu menu;
    menu.id = EntityID(4);
    menu.launchers = {{EntityID(1)}};
    store.menus.push_back(menu);
    startEngine(store);
    std::vector<EntityID> shown;
    engine->onShowMenus = [&](const std::vector<EntityID>& menus) { shown = menus; };
    const auto entriesBefore = entries(*engine);

    engine->fireShortcutsForLauncher(EntityID(1));
    EXPECT_TRUE(shown.empty()) << "menus open after the firing returns";
    loop.runUntilIdle();
    EXPECT_EQ(shown, std::vector<EntityID>{EntityID(4)});
    EXPECT_EQ(firingLines(),
              (std::vector<std::string>{"fireShortcutsForLauncher: launcher=1, total shortcuts=1",
                                        "eligible shortcuts: 0"}));
    EXPECT_EQ(entries(*engine), entriesBefore);
}

TEST_F(LauncherFiringTest, ContextLaunchersFireWhenAContextBecameActive) {
    DataStore store;
    store.launchers = {{EntityID(1), ContextTriggerMode::any},
                       {EntityID(2), SystemEventType::wake},
                       {EntityID(3), ContextTriggerMode::specific}};
    startEngine(store);
    const auto fired = [&] {
        std::vector<std::string> launchers;
        for (const auto& line : debugLines())
            if (line.starts_with("fireShortcutsForLauncher"))
                launchers.push_back(line.substr(35, 1));
        return launchers;
    };
    engine->fireContextLaunchers({EntityID(9)});
    EXPECT_EQ(fired(), (std::vector<std::string>{"1", "3"}));
    engine->fireContextLaunchers({});
    EXPECT_EQ(fired(), (std::vector<std::string>{"1", "3", "3"}));
}

}  // namespace
}  // namespace qivra
