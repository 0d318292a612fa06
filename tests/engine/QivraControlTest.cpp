#include <gtest/gtest.h>

#include "plugins/input-text-scripts/QivraPlugin.h"
#include "tests/engine/EngineRunFixture.h"
#include "tests/plugins/WorkerRun.h"

namespace qivra {
namespace {

using namespace std::chrono_literals;

class QivraControlTest : public testing::EngineRunTest {
protected:
    QivraControlTest() {
        DataStore store;
        store.actions = {scriptedCommand(1, "Count", "output:1")};
        store.shortcuts = {shortcutOf(1, "My Shortcut", {1}), shortcutOf(2, "Other", {})};
        useStore(store);
    }

    // The last refusal: one error entry and one warning alert with its text.
    void expectRefusal(const std::string& text) {
        ASSERT_FALSE(entries().empty());
        EXPECT_EQ(entries().back().shortcutName, "Qivra Control");
        EXPECT_EQ(entries().back().message, text);
        EXPECT_TRUE(entries().back().isError);
        ASSERT_FALSE(alerts.shown().empty());
        const platform::Alert alert = alerts.shown().back();
        EXPECT_EQ(alert.title, "Qivra Control");
        EXPECT_EQ(alert.text, text);
        EXPECT_EQ(alert.style, platform::AlertStyle::Warning);
    }
};

TEST_F(QivraControlTest, HistoryRequestsRefuseWhenThereIsNothingToRepeat) {
    engine->handleQivraControl("lastAction", std::nullopt);
    loop.runUntilIdle();
    expectRefusal("No recently run shortcut. Run another shortcut first, then try again.");

    engine->runShortcut(EntityID(2));
    loop.advanceBy(1s);
    engine->handleQivraControl("previousAction", std::nullopt);
    loop.runUntilIdle();
    expectRefusal("No previous shortcut.");
    EXPECT_EQ(alerts.shown().size(), 2u);
}

TEST_F(QivraControlTest, LastActionRepeatsATestedCommandAfterTheDelay) {
    testing::runOnWorker(
        loop, [&] { return engine->testSingleAction(scriptedCommand(1, "Count", "output:1")); });
    loop.runUntilIdle();
    EXPECT_EQ(scripted->calls, 1);

    engine->handleQivraControl("lastAction", std::nullopt);
    loop.advanceBy(190ms);
    EXPECT_EQ(scripted->calls, 1);
    loop.advanceBy(10ms);
    loop.runUntilIdle();
    EXPECT_EQ(scripted->calls, 2);
    EXPECT_EQ(entries().back().message, "Menu action: 1");

    // After a shortcut ran, "previous" is the command again.
    engine->runShortcut(EntityID(2));
    loop.advanceBy(1s);
    engine->handleQivraControl("previousAction", std::nullopt);
    loop.advanceBy(1s);
    EXPECT_EQ(scripted->calls, 3);
}

TEST_F(QivraControlTest, RunByNameTrimsTheNameAndMatchesAnyCase) {
    engine->handleQivraControl("runByName", "  my shortcut \n");
    loop.advanceBy(1s);
    EXPECT_EQ(scripted->calls, 1);
    EXPECT_EQ(entries().front().shortcutName, "My Shortcut");

    const auto before = entries().size();
    engine->handleQivraControl("runByName", " \t ");
    engine->handleQivraControl("runByName", std::nullopt);
    engine->handleQivraControl("somethingElse", "My Shortcut");
    loop.advanceBy(1s);
    EXPECT_EQ(entries().size(), before);
    EXPECT_TRUE(alerts.shown().empty());

    engine->handleQivraControl("runByName", " Weekly ");
    loop.runUntilIdle();
    expectRefusal("No shortcut named “Weekly”.");
}

TEST_F(QivraControlTest, TestEditedRunsTheShortcutOpenInTheEditor) {
    engine->handleQivraControl("testEdited", std::nullopt);
    loop.runUntilIdle();
    expectRefusal("Select a shortcut in the editor first.");

    engine->editedShortcutID.set(EntityID(7));  // no longer in the store
    engine->handleQivraControl("testEdited", std::nullopt);
    loop.runUntilIdle();
    EXPECT_EQ(alerts.shown().size(), 2u);

    engine->editedShortcutID.set(EntityID(1));
    engine->handleQivraControl("testEdited", std::nullopt);
    loop.advanceBy(1s);
    EXPECT_EQ(scripted->calls, 1);
}

TEST_F(QivraControlTest, ToggleEngineStopsAndStartsAgain) {
    engine->handleQivraControl("toggleEngine", std::nullopt);
    EXPECT_FALSE(*engine->isRunning);
    engine->handleQivraControl("toggleEngine", std::nullopt);
    EXPECT_TRUE(*engine->isRunning);
}

}  // namespace
}  // namespace qivra
