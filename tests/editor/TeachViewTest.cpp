#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/editor/TeachWindowFixture.h"

namespace qivra::editor {
namespace {

using Phase = TeachAnalysisState::Phase;

using TeachViewTest = testing::TeachWindowFixture;

TEST_F(TeachViewTest, SectionsFollowTheRecordingWithTheirCounts) {
    auto& model = *open().teach();
    struct Step {
        std::function<void()> act;
        const char* section;
        const char* count;
        const char* progress;
    };
    for (const auto& step : std::vector<Step>{
             {[] {}, "idle", "0 events captured", "Recording 0 events..."},
             {[&] { model.startRecording(); }, "recording", "1 events captured",
              "Recording 1 events..."},
             {[&] { model.stopRecording(); }, "recorded", "1 events captured",
              "Recording 1 events..."},
             {[&] { model.clear(); }, "idle", "0 events captured", "Recording 0 events..."},
         }) {
        step.act();
        EXPECT_EQ(model.section().toStdString(), step.section);
        EXPECT_EQ(model.countText().toStdString(), step.count);
        EXPECT_EQ(model.progressText().toStdString(), step.progress);
        EXPECT_EQ(model.events()->rowCount(), model.eventCount());
    }
    input.setAvailable(false);
    EXPECT_EQ(model.inputProblem(), "Recording needs an X11 session.");
    EXPECT_FALSE(model.canStart());
}

// A recording that heard nothing says why on the start page, the session's
// limit when it has one; the next start or Clear takes the words away.
TEST_F(TeachViewTest, ARecordingThatHeardNothingSaysWhy) {
    auto& model = *open().teach();
    workspace.bringToFront(0);
    struct Case {
        std::string limitation;
        std::string why;
    };
    for (const Case& c : std::vector<Case>{
             {"",
              "Start again, switch to the application and do the task there, then come back "
              "and stop."},
             {"This is a Wayland session: only what you do in X11 (XWayland) windows can be "
              "recorded.",
              "This is a Wayland session: only what you do in X11 (XWayland) windows can be "
              "recorded."}}) {
        input.setLimitation(c.limitation);
        EXPECT_EQ(model.inputLimitation().toStdString(), c.limitation);
        model.startRecording();
        EXPECT_EQ(model.section(), "recording");
        EXPECT_EQ(model.nothingCaptured(), "");
        model.stopRecording();
        EXPECT_EQ(model.section(), "idle");
        EXPECT_EQ(
            model.nothingCaptured().toStdString(),
            "Nothing was recorded: no click, key or scroll reached another application. " + c.why);
        model.clear();
        EXPECT_EQ(model.nothingCaptured(), "");
    }
    // Heard input: nothing to explain.
    model.startRecording();
    platform::GlobalInput click;
    click.kind = platform::GlobalInput::Kind::scroll;
    ASSERT_TRUE(input.deliver(click));
    model.stopRecording();
    loop.runUntilIdle();
    EXPECT_EQ(model.section(), "recorded");
    EXPECT_EQ(model.nothingCaptured(), "");
}

TEST_F(TeachViewTest, CreateAddsTheShortcutInOneSaveAndOffersSaveAndActivate) {
    DataStore store;
    store.nextActionID = 10;
    store.nextShortcutID = 4;
    auto& model = *open(store).teach();
    const auto saveAndActivate = record("qvSaveAndActivateRequested");
    recordAndAnalyze(model);
    ASSERT_EQ(model.analysisPhase(), "complete") << model.errorMessage().toStdString();
    EXPECT_EQ(model.suggestionName(), "Open Mail");
    EXPECT_EQ(model.suggestionActions().size(), 3);
    EXPECT_EQ(model.suggestionActions()[1].toMap()["number"], "2.");

    model.createShortcut();
    loop.runUntilIdle();
    EXPECT_EQ(engine->dataStore->nextActionID, 13u);
    EXPECT_EQ(engine->dataStore->nextShortcutID, 5u);
    EXPECT_EQ(storedStore().shortcuts.size(), 1u);
    EXPECT_EQ(storedStore().shortcuts[0].id.rawValue, 4u);
    auto& alerts = *view->alerts();
    ASSERT_TRUE(alerts.visible());
    EXPECT_EQ(alerts.title(), "Shortcut Created");
    EXPECT_EQ(alerts.message(),
              "\"Open Mail\" has been added. Use Save & Activate to make it live.");
    EXPECT_EQ(alerts.buttons(), (QStringList{"Open Shortcuts", "OK"}));
    alerts.answer(0);
    EXPECT_EQ(saveAndActivate->size(), 1u);

    // Again: a second shortcut of the same name; OK asks for nothing.
    model.createShortcut();
    loop.runUntilIdle();
    view->alerts()->answer(1);
    EXPECT_EQ(storedStore().shortcuts.size(), 2u);
    EXPECT_EQ(saveAndActivate->size(), 1u);
}

TEST_F(TeachViewTest, ACreateWhoseSaveFailsIsToldOnceNotSaidDoneAndSavedWhenWritesWork) {
    DataStore store;
    store.nextActionID = 10;
    store.nextShortcutID = 4;
    auto& model = *open(store).teach();
    int told = 0;
    engine->onPersistFailure = [&](const std::exception&) { ++told; };
    recordAndAnalyze(model);
    ASSERT_EQ(model.analysisPhase(), "complete") << model.errorMessage().toStdString();
    // A folder where the data file belongs: every save fails alike.
    const auto file = root / "data" / "qivra-pro" / "store" / "DataStore.json";
    std::filesystem::remove(file);
    std::filesystem::create_directories(file / "blocker");

    for (int i = 0; i < 2; ++i) {
        model.createShortcut();
        loop.runUntilIdle();
        EXPECT_FALSE(view->alerts()->visible()) << "not said created while not on disk";
    }
    EXPECT_EQ(told, 1) << "one cause, told once";
    EXPECT_EQ(engine->dataStore->shortcuts.size(), 2u) << "kept for the next save";

    std::filesystem::remove_all(file);
    loop.advanceBy(platform::seconds(QVEngine::saveRetryDelaySeconds));
    EXPECT_EQ(storedStore().shortcuts.size(), 2u);
    EXPECT_EQ(told, 1);
}

TEST_F(TeachViewTest, AFullCounterChangesNothingAndSaysWhy) {
    DataStore store;
    store.nextShortcutID = 4294967295u;
    auto& model = *open(store).teach();
    recordAndAnalyze(model);
    const std::string before = storedDocument();
    model.createShortcut();
    loop.runUntilIdle();
    EXPECT_TRUE(engine->dataStore->actions.empty());
    EXPECT_EQ(engine->dataStore->nextActionID, 1u);
    EXPECT_EQ(storedDocument(), before);
    ASSERT_TRUE(view->alerts()->visible());
    EXPECT_EQ(view->alerts()->title(), "Nothing Was Created");
}

TEST_F(TeachViewTest, TheAreaShowsEachSectionAndItsButtonsWork) {
    auto& window = openWindow({});
    host->viewModel()->selectSidebarKey("teach");
    uiObservation.refresh();
    settle();
    const auto shown = [&](const char* name) {
        auto* found = item(name);
        return found && found->isVisible();
    };
    ASSERT_TRUE(shown("startRecording")) << qml.warnings().join("\n").toStdString();
    EXPECT_TRUE(item("startRecording")->isEnabled());
    EXPECT_FALSE(shown("accessibilityNotice"));
    qml.screenshot(window, "teach-idle");

    QMetaObject::invokeMethod(item("startRecording"), "clicked");
    settle();
    EXPECT_TRUE(shown("recordingBar"));
    EXPECT_TRUE(shown("teachEvents"));
    QMetaObject::invokeMethod(item("stopRecording"), "clicked");
    settle();
    EXPECT_TRUE(shown("analyze"));
    QMetaObject::invokeMethod(item("analyze"), "clicked");
    ASSERT_TRUE(loop.runUntil([&] { return recorder.analysisState->phase == Phase::complete; },
                              platform::seconds(60)));
    settle();
    EXPECT_TRUE(shown("suggestionCard"));
    EXPECT_EQ(item("suggestionName")->property("text").toString(), "Open Mail");
    qml.screenshot(window, "teach-card");
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

}  // namespace
}  // namespace qivra::editor

namespace qivra::editor {
namespace {

// The area's other states at 1100×700, for a person to look at: untrusted,
// the live list, the error box and the created alert.
TEST_F(TeachViewTest, ScreenshotsOfTheOtherStates) {
    auto& window = openWindow({});
    host->viewModel()->selectSidebarKey("teach");
    accessibility.setTrusted(false);
    uiObservation.refresh();
    settle();
    const auto shown = [&](const char* name) {
        auto* found = item(name);
        return found && found->isVisible();
    };
    EXPECT_TRUE(shown("accessibilityNotice"));
    EXPECT_FALSE(item("startRecording")->isEnabled());
    qml.screenshot(window, "teach-idle-untrusted");

    accessibility.setTrusted(true);
    uiObservation.refresh();
    settle();
    auto& area = *host->viewModel()->teach();
    area.startRecording();
    settle();
    qml.screenshot(window, "teach-recording");

    area.stopRecording();
    modelServer.config.apiKey.clear();
    area.analyze();
    settle();
    EXPECT_TRUE(shown("analysisError"));
    qml.screenshot(window, "teach-error");

    modelServer.config.apiKey = "sk-test";
    area.analyze();
    ASSERT_TRUE(
        loop.runUntil([&] { return area.analysisPhase() == "complete"; }, platform::seconds(60)));
    area.createShortcut();
    settle();
    qml.screenshot(window, "teach-created-alert");
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

}  // namespace
}  // namespace qivra::editor

namespace qivra::editor {
namespace {

// Three more states at 1100×700: waiting for the first event (the product
// in front when recording starts), the recorded list, and the analysis
// under way.
TEST_F(TeachViewTest, ScreenshotsOfWaitingRecordedAndAnalysing) {
    auto& window = openWindow({});
    host->viewModel()->selectSidebarKey("teach");
    uiObservation.refresh();
    workspace.bringToFront(eventTap.ownProcessId());
    settle();
    auto& area = *host->viewModel()->teach();
    const auto shown = [&](const char* name) {
        auto* found = item(name);
        return found && found->isVisible();
    };
    area.startRecording();
    settle();
    EXPECT_EQ(area.eventCount(), 0);
    EXPECT_TRUE(shown("recordingBar"));
    qml.screenshot(window, "teach-waiting");

    workspace.bringToFront(editorPid);
    input.deliver({.kind = platform::GlobalInput::Kind::scroll});
    settle();
    area.stopRecording();
    settle();
    EXPECT_EQ(area.section(), "recorded");
    EXPECT_TRUE(shown("analyze"));
    qml.screenshot(window, "teach-recorded");

    area.analyze();
    // Qt's loop only: the model's answer waits for the virtual loop.
    testing::QmlWindows::settle();
    EXPECT_EQ(area.analysisPhase(), "analyzing");
    qml.screenshot(window, "teach-analysing");
    ASSERT_TRUE(
        loop.runUntil([&] { return area.analysisPhase() != "analyzing"; }, platform::seconds(60)));
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

// The start page after a recording that heard nothing, in a Wayland session.
TEST_F(TeachViewTest, TheStartPageSaysWhyNothingWasRecorded) {
    auto& window = openWindow({});
    host->viewModel()->selectSidebarKey("teach");
    uiObservation.refresh();
    workspace.bringToFront(0);
    input.setLimitation(
        "This is a Wayland session: only what you do in X11 (XWayland) windows can be recorded.");
    settle();
    auto& area = *host->viewModel()->teach();
    area.startRecording();
    settle();
    area.stopRecording();
    settle();
    auto* why = item("teachNothingCaptured");
    ASSERT_NE(why, nullptr);
    EXPECT_TRUE(why->isVisible());
    EXPECT_EQ(why->property("text").toString(), area.nothingCaptured());
    EXPECT_TRUE(item("startRecording")->isVisible());
    qml.screenshot(window, "teach-nothing-recorded");
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

}  // namespace
}  // namespace qivra::editor
