#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <atomic>

#include "editor/preferences/LegacyMigrationReportData.h"
#include "editor/preferences/OnboardingModel.h"
#include "editor/preferences/PreferencesViewModel.h"
#include "editor/preferences/PreferencesWindowHost.h"
#include "platform/sim/SimClipboard.h"
#include "platform/sim/SimFileManager.h"
#include "platform/sim/SimFilePanels.h"
#include "platform/sim/SimLoginItems.h"
#include "platform/sim/SimSettingsOpener.h"
#include "tests/editor/QmlWindows.h"
#include "tests/editor/QtEngineSession.h"

namespace qivra::editor {
namespace {

using Row = PermissionsPrefsModel::Row;

// The Permissions pane in the whole Preferences window, offscreen, its
// rows read from `granted`, then the first-run introduction and the legacy
// report in windows of their own.
class PermissionsScreenshotTest : public testing::QtEngineSession {
protected:
    PermissionsScreenshotTest() {
        for (auto& row : granted)
            row = true;
    }
    QQuickWindow& openPreferences() {
        testing::ensureGuiApplication();
        startEngine({});
        defaults.setValue(AppPreferenceKeys::selectedPreferencesTab,
                          static_cast<int>(PreferencesTab::permissions));
        host = std::make_unique<PreferencesWindowHost>(qml.engine(), nullptr, [this] {
            const SupportReportExportModel::Dependencies report{engine,
                                                                defaults,
                                                                notifications,
                                                                panels,
                                                                fileManager,
                                                                loop,
                                                                [] { return SupportMachineFacts{}; }};
            PreferencesViewModel::Dependencies dependencies{engine, defaults,   loop,  workspace,
                                                            manual, loginItems, report};
            std::array<std::function<PermissionReading()>, PermissionsPrefsModel::rowCount> probes;
            for (std::size_t row = 0; row < probes.size(); ++row)
                probes[row] = [this, row] {
                    return PermissionReading{granted[row].load(),
                                             row == 3 ? "Install the recognizer's model in "
                                                        "Preferences \u2192 Speech."
                                                      : ""};
                };
            dependencies.permissions.emplace(PermissionsPrefsModel::Dependencies{
                loop, probes, [] {}, [] {}, [](std::function<void()> done) { done(); }, helper});
            dependencies.diagnostics.emplace(DiagnosticsModel::Dependencies{
                engine,
                loop,
                defaults,
                [this] {
                    return DiagnosticReadings{granted[0], granted[2], "",
                                              granted[3], "",         granted[1]};
                },
                settings,
                [] {},
                [] { return false; },
                [] { return false; },
                {root.path() / "app", root.path() / "home", root.path() / "system"},
                "/home/user/.local/share/qivra-pro/store",
                report});
            dependencies.notifications = &notifications;
            dependencies.security = &security;
            return std::make_unique<PreferencesViewModel>(std::move(dependencies));
        });
        qml.open(*host);
        settle();
        return *host->window();
    }
    void settle() {
        loop.advanceBy(DiagnosticsModel::runDelay);
        loop.runUntilIdle();
        testing::QmlWindows::settle();
    }
    QQuickItem* item(QQuickItem* root, const QString& name) {
        return testing::QmlWindows::findItem(root, name);
    }

    std::array<std::atomic<bool>, PermissionsPrefsModel::rowCount> granted{};
    platform::SimLoginItems loginItems;
    platform::SimFilePanels panels;
    platform::SimFileManager fileManager;
    platform::SimSettingsOpener settings;
    platform::SimClipboard clipboard{loop};
    PermissionHelper helper{{fileManager, clipboard, settings, "/usr/bin/qivra-pro", std::nullopt}};
    SecurityManager security{{platform::AppPaths::rootedAt(root.path()), loop, alerts}};
    // Before the QML that shows it, so it goes after.
    std::unique_ptr<OnboardingModel> onboarding;
    std::atomic<bool> accessOn = false;
    testing::QmlWindows qml;
    std::unique_ptr<PreferencesWindowHost> host;
};

TEST_F(PermissionsScreenshotTest, ThePaneMixedAndAllGranted) {
    granted[static_cast<std::size_t>(Row::microphone)] = false;
    granted[static_cast<std::size_t>(Row::speechRecognition)] = false;
    auto& window = openPreferences();
    ASSERT_EQ(window.size(), QSize(600, 650));
    auto* permissions = host->viewModel()->permissions();
    ASSERT_NE(permissions, nullptr);
    EXPECT_GE(permissions->roundsCompleted(), 1) << "the pane reads its rows as it shows";
    auto* request = item(window.contentItem(), "requestPermissions");
    ASSERT_NE(request, nullptr);
    EXPECT_TRUE(request->isVisible());
    EXPECT_EQ(request->property("text").toString(), "Request Permissions");
    EXPECT_FALSE(item(window.contentItem(), "allGranted")->isVisible());
    testing::QmlWindows::screenshot(window, "permissions-mixed");

    granted[static_cast<std::size_t>(Row::microphone)] = true;
    granted[static_cast<std::size_t>(Row::speechRecognition)] = true;
    permissions->refresh();
    settle();
    EXPECT_FALSE(request->isVisible());
    EXPECT_TRUE(item(window.contentItem(), "allGranted")->isVisible());
    testing::QmlWindows::screenshot(window, "permissions-all-granted");

    // "Per-tool settings and audit log…" asks the editor for its security pane.
    std::vector<platform::UserInfo> asked;
    const auto registration = notifications.observe(
        "qvOpenEditorRequested", [&](const platform::UserInfo& info) { asked.push_back(info); });
    ASSERT_NE(host->viewModel()->security(), nullptr);
    host->viewModel()->security()->openEditorSecurity();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(platform::textValue(asked.front(), "auxSection"), "security");
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

TEST_F(PermissionsScreenshotTest, TheFourOnboardingPagesAndTheReportWithThreeSkipped) {
    testing::ensureGuiApplication();
    startEngine({});
    LegacyMigrationReport counts;
    counts.shortcuts = 12;
    counts.actions = 30;
    counts.menus = 2;
    const auto detail = LegacyMigrationDetail::of(
        counts, {{"action", "Open in Safari", "Needs Safari, which Linux does not have", 4},
                 {"action", "Eject Disk", "No Linux counterpart for this command", 9},
                 {"shortcut", "Dock Magnify", "Its only command was skipped", 3}});
    onboarding = std::make_unique<OnboardingModel>(
        OnboardingModel::Dependencies{
            loop, defaults, loginItems, engine, [this] { return accessOn.load(); }, [] {},
            [](std::function<void(std::string)> told) {
                told("Microphone: No sound server (PulseAudio or PipeWire) is running.");
            }},
        detail);
    auto& model = *onboarding;
    qml.context().setContextProperty("onboarding", &model);
    QQuickWindow* window = qml.load("OnboardingHarness.qml");
    ASSERT_NE(window, nullptr) << qml.warnings().join("\n").toStdString();
    window->requestActivate();
    item(window->contentItem(), "onboardingView")->forceActiveFocus();
    const QStringList pages{"welcome", "accessibility", "coach", "login"};
    for (int page = 0; page < pages.size(); ++page) {
        loop.runUntilIdle();
        testing::QmlWindows::settle();
        EXPECT_EQ(item(window->contentItem(), "onboardingStep")->property("text").toString(),
                  QString("Step %1 of 4").arg(page + 1));
        EXPECT_EQ(item(window->contentItem(), "onboardingBack")->isVisible(), page > 0);
        if (page == 1) {
            // Turn On Accessibility with the bus still closed: the result shows.
            model.turnOnAccessibility();
            loop.runUntilIdle();
            testing::QmlWindows::settle();
            const QQuickItem* result = item(window->contentItem(), "onboardingAccessResult");
            ASSERT_NE(result, nullptr);
            EXPECT_TRUE(result->isVisible());
            EXPECT_TRUE(
                result->property("text").toString().startsWith("Accessibility is still off."));
            testing::QmlWindows::screenshot(*window, "onboarding-accessibility-still-off");
            accessOn = true;
            model.checkAccessAgain();
            loop.runUntilIdle();
            testing::QmlWindows::settle();
            EXPECT_FALSE(result->isVisible()) << "the granted line instead";
        }
        testing::QmlWindows::screenshot(*window, "onboarding-" + pages[page]);
        if (pages[page] == "coach") {
            // The check's answer under its button.
            model.checkSpeech();
            testing::QmlWindows::settle();
            auto* answer = item(window->contentItem(), "onboardingSpeechCheck");
            EXPECT_TRUE(answer->isVisible());
            EXPECT_EQ(answer->property("text").toString(),
                      "Microphone: No sound server (PulseAudio or PipeWire) is running.");
            testing::QmlWindows::screenshot(*window, "onboarding-coach-checked");
        }
        // Return presses the forward button.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        if (page < 3) QCoreApplication::sendEvent(window, &press);
    }
    EXPECT_EQ(item(window->contentItem(), "onboardingForward")->property("text").toString(),
              "Get Started");
    EXPECT_TRUE(model.isPresented());

    qml.context().setContextProperty("legacyReport", legacyMigrationReportData(detail));
    QQuickWindow* report = qml.load("LegacyReportHarness.qml");
    ASSERT_NE(report, nullptr) << qml.warnings().join("\n").toStdString();
    report->requestActivate();
    testing::QmlWindows::settle();
    EXPECT_EQ(item(report->contentItem(), "legacySkippedHeading")->property("text").toString(),
              "3 items could not be imported:");
    EXPECT_FALSE(item(report->contentItem(), "legacyAllImported")->isVisible());
    testing::QmlWindows::screenshot(*report, "legacy-report-3-skipped");
    item(report->contentItem(), "report")->forceActiveFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(report, &press);
    EXPECT_EQ(report->property("closedCount").toInt(), 1) << "Return closes";
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

}  // namespace
}  // namespace qivra::editor
