#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <fstream>

#include "editor/diagnostics/DiagnosticsModel.h"
#include "models/preferences/AppPreferenceKeys.h"
#include "platform/sim/SimFileManager.h"
#include "platform/sim/SimFilePanels.h"
#include "platform/sim/SimSettingsOpener.h"
#include "tests/editor/OpenEditorWindow.h"

namespace qivra::editor {
namespace {

class CoachViewsScreenshotTest : public testing::OpenEditorWindowFixture {
protected:
    static DataStore fixtureStore() {
        DataStore store;
        const EntityID mail = store.nextShortcut();
        store.shortcuts.push_back(Shortcut{.id = mail, .name = "Open Mail"});
        store.linkAction({store.nextAction(), "Launch", "ApplicationShortcut", {}}, mail);
        return store;
    }
};

TEST_F(CoachViewsScreenshotTest, TheRadarBannerAndItsPoster) {
    defaults.setValue(AppPreferenceKeys::showGuideSignsInEditor, true);
    auto& window = openWindow(fixtureStore());
    auto& model = *host->viewModel();
    EXPECT_FALSE(item("radarBannerSlot")->isVisible()) << "the shortcuts area has shortcuts";
    model.setSelectedTab(static_cast<int>(MainTab::menus));
    settle();
    ASSERT_TRUE(item("radarBannerSlot")->isVisible());
    testing::QmlWindows::screenshot(window, "radar-banner");

    QMetaObject::invokeMethod(item("radarShowPoster"), "clicked");
    settle();
    EXPECT_EQ(model.displayedAuxSection(), "canvas");
    EXPECT_FALSE(canvas.elements().empty());
    testing::QmlWindows::screenshot(window, "radar-poster");
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

class DoctorScreenshotTest : public testing::QtEngineSession {
protected:
    std::unique_ptr<DiagnosticsModel> make() {
        return std::make_unique<DiagnosticsModel>(DiagnosticsModel::Dependencies{
            engine,
            loop,
            defaults,
            [this] { return readings; },
            settings,
            [] {},
            [] { return false; },
            [] { return false; },
            {root.path() / "app", root.path() / "home", root.path() / "system"},
            "/home/user/.local/share/Qivra Pro",
            {engine, defaults, notifications, panels, fileManager, loop,
             [] { return SupportMachineFacts{}; }, false}});
    }
    QQuickWindow* show(DiagnosticsModel& model) {
        qml.context().setContextProperty("doctor", &model);
        return qml.load("DoctorHarness.qml");
    }
    void finishRuns(DiagnosticsModel& model) {
        loop.advanceBy(DiagnosticsModel::runDelay);
        loop.runUntil([&] { return !model.isRunning(); }, std::chrono::seconds(1));
        testing::QmlWindows::settle();
    }

    // Before the QML that shows it, so it goes after.
    std::unique_ptr<DiagnosticsModel> model;
    testing::QmlWindows qml;
    DiagnosticReadings readings{true, true, "", true, "", true};
    platform::SimSettingsOpener settings;
    platform::SimFilePanels panels;
    platform::SimFileManager fileManager;
};

TEST_F(DoctorScreenshotTest, BeforeARunAllPassedAndTwoIssues) {
    DataStore store;
    store.shortcuts.push_back(Shortcut{.id = 1, .name = "One"});
    startEngine(store);
    std::filesystem::create_directories(root.path() / "app");
    std::ofstream(root.path() / "app" / "QivraProMCP") << "";
    model = make();
    auto* window = show(*model);
    ASSERT_NE(window, nullptr) << qml.warnings().join("\n").toStdString();
    EXPECT_TRUE(model->isRunning()) << "it runs when shown";
    testing::QmlWindows::screenshot(*window, "diagnostics-before-run");
    finishRuns(*model);
    EXPECT_EQ(model->summaryTitle(), "All Checks Passed");
    testing::QmlWindows::screenshot(*window, "diagnostics-all-passed");

    readings.microphoneGranted = false;
    readings.microphoneRemedy = "No sound server offers a capture source. Connect a microphone.";
    model->runAllChecks();
    finishRuns(*model);
    EXPECT_EQ(model->issuesBadge(), "2 issues");
    auto* badge = testing::QmlWindows::findItem(window->contentItem(), "issuesBadge");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->property("text").toString(), "2 issues");
    testing::QmlWindows::screenshot(*window, "diagnostics-two-issues");

    auto& report = *model->supportReport();
    report.present();
    report.writeReport(root.path() / "Qivra-Support-Report.json");
    testing::QmlWindows::settle();
    auto* dialog = testing::QmlWindows::shownWindow("supportReportSheet");
    ASSERT_NE(dialog, nullptr);
    testing::QmlWindows::screenshot(*dialog, "support-sheet-saved");
    report.setIncludeContents(true);
    report.writeReport(root.path() / "missing" / "report.json");
    testing::QmlWindows::settle();
    EXPECT_FALSE(report.exportError().isEmpty());
    testing::QmlWindows::screenshot(*dialog, "support-sheet-error");
    report.dismiss();
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

}  // namespace
}  // namespace qivra::editor
