#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <chrono>

#include "platform/files/AtomicFile.h"
#include "tests/editor/OpenPreferencesWindow.h"

namespace qivra::editor {
namespace {

// The whole Preferences window, offscreen, on a store whose preferences
// differ from the defaults here and there.
class PreferencesScreenshotTest : public testing::OpenPreferencesWindowFixture {
protected:
    QQuickWindow& openWindow() {
        DataStore store;
        store.preferences->defaultShortcutRepeatCount = 3;
        store.preferences->defaultShortcutPause = 0.5;
        store.preferences->paletteLocation = "250,40";
        store.preferences->paletteOutsideTransparency = 37;
        store.preferences->menuInBar = false;
        store.preferences->menuImageInBar = false;
        store.preferences->menuNameInBar = false;
        return OpenPreferencesWindowFixture::openWindow(store);
    }
};

TEST_F(PreferencesScreenshotTest, EveryPaneBothSheetsAndTheLoginAlert) {
    auto& window = openWindow();
    ASSERT_NE(host->window(), nullptr);
    EXPECT_EQ(window.title(), "Preferences");
    EXPECT_EQ(window.size(), QSize(600, 650));
    EXPECT_EQ(window.minimumSize(), QSize(600, 500));
    host->open();
    EXPECT_EQ(host->window(), &window) << "a second request raises the same window";

    const std::vector<std::pair<int, QString>> panes{
        {0, "general"}, {1, "commands"}, {2, "shortcuts"}, {3, "menus"},        {4, "palettes"},
        {6, "speech"},  {5, "audio"},    {7, "coach"},     {11, "permissions"}, {10, "about"}};
    for (const auto& [route, name] : panes) {
        show(route, "preferences-" + name);
        EXPECT_EQ(host->viewModel()->pane(), name);
    }
    ASSERT_NE(item("aboutVersion"), nullptr);
    EXPECT_EQ(item("aboutVersion")->property("text").toString(),
              "Version " QIVRA_TEST_PROJECT_VERSION);
    ASSERT_NE(item("appVersionLabel"), nullptr);
    EXPECT_TRUE(item("appVersionLabel")->property("text").toString().startsWith("v. "));

    // The AI Coach pane with two manuals, the newest on top.
    for (const char* name : {"Notes.md", "Shell Tips.txt"}) {
        platform::writeFileAtomically(root / name, "Some text.");
        manuals.addManual(root / name);
    }
    show(7, "preferences-coach");
    ASSERT_NE(item("coachSettingsForm"), nullptr);
    EXPECT_EQ(item("coachSettingsForm")->property("status").toInt(), 1) << "the form loaded";
    EXPECT_EQ(host->viewModel()->coach()->manuals()->rows().size(), 2);
    auto* coachPage = item("prefsScroll")->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(coachPage, nullptr);
    coachPage->setProperty("contentY",
                           coachPage->property("contentHeight").toReal() - coachPage->height());
    settle();
    testing::QmlWindows::screenshot(window, "preferences-coach-two-manuals");
    // The same tab in a tall window, scrolled to the manuals.
    window.resize(700, 900);
    settle();
    coachPage->setProperty("contentY",
                           coachPage->property("contentHeight").toReal() - coachPage->height());
    settle();
    testing::QmlWindows::screenshot(window, "preferences-coach-two-manuals-700x900");
    window.resize(600, 650);
    coachPage->setProperty("contentY", 0);
    settle();
    // "Permissions…" shows the Permissions tab.
    host->viewModel()->coach()->zovEziva()->openPermissions();
    settle();
    EXPECT_EQ(host->viewModel()->pane(), "permissions");

    show(6, "preferences-speech");
    ASSERT_NE(item("standInText"), nullptr);
    EXPECT_EQ(item("standInText")->property("text").toString(), "This pane is not available yet.");

    defaults.setValue(AppPreferenceKeys::selectedPreferencesTab, 0);
    settle();
    auto* reportButton = item("supportReportSlot");
    ASSERT_NE(reportButton, nullptr);
    ASSERT_NE(reportButton->property("item").value<QQuickItem*>(), nullptr)
        << "General shows the support-report button";
    auto* button = reportButton->property("item").value<QQuickItem*>();
    EXPECT_EQ(button->property("text").toString(), "Export Support Report…");
    // The page's end, where the button shows.
    auto* flickable = item("prefsScroll")->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(flickable, nullptr);
    flickable->setProperty("contentY",
                           flickable->property("contentHeight").toReal() - flickable->height());
    settle();
    const QRectF shown = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
    EXPECT_TRUE(QRectF(QPointF(0, 0), window.size()).contains(shown))
        << shown.x() << "," << shown.y();
    testing::QmlWindows::screenshot(window, "preferences-general-support");
    host->viewModel()->supportReport()->present();
    settle();
    auto* save = item("saveReport");
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->isVisible());
    testing::QmlWindows::screenshot(window, "preferences-support-sheet");
    host->viewModel()->supportReport()->dismiss();
    // Until the sheet has faded out, so that it stays out of the next pictures.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (save->isVisible() && std::chrono::steady_clock::now() < deadline)
        settle();
    EXPECT_FALSE(save->isVisible());
    flickable->setProperty("contentY", 0);

    show(2, "preferences-shortcuts");
    EXPECT_EQ(item("shortcutSummary")->property("text").toString(), "Run 3 times, pause 0.5 s");
    host->viewModel()->shortcuts()->openShortcutDefaults();
    settle();
    ASSERT_NE(item("repeatCount"), nullptr);
    EXPECT_EQ(item("repeatCount")->property("text").toString(), "3");
    testing::QmlWindows::screenshot(window, "preferences-repetition-sheet");
    host->viewModel()->shortcuts()->openedRepetitionSheet()->cancel();
    settle();
    host->viewModel()->shortcuts()->openCommandDefaults();
    settle();
    testing::QmlWindows::screenshot(window, "preferences-command-sheet");
    host->viewModel()->shortcuts()->openedCommandSheet()->cancel();
    settle();

    loginItems.failWith("Permission denied");
    show(0, "preferences-general");
    host->viewModel()->general()->setLaunchAtStartup(true);
    settle();
    EXPECT_TRUE(host->viewModel()->alerts()->visible());
    testing::QmlWindows::screenshot(window, "preferences-login-alert");
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

}  // namespace
}  // namespace qivra::editor
