#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <chrono>
#include <functional>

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
    // A dialog window of its own over Preferences.
    auto* dialog = testing::QmlWindows::shownWindow("supportReportSheet");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->transientParent(), &window);
    EXPECT_EQ(dialog->title(), "Export Support Report");
    EXPECT_EQ(item("saveReport"), nullptr);
    auto* save = testing::QmlWindows::findItem(dialog->contentItem(), "saveReport");
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->isVisible());
    testing::QmlWindows::screenshot(*dialog, "preferences-support-sheet");
    host->viewModel()->supportReport()->dismiss();
    settle();
    EXPECT_EQ(testing::QmlWindows::shownWindow("supportReportSheet"), nullptr);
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
    // The closed sheet's Loader lets go of it through a deferred delete,
    // which the running application's loop delivers on its return and
    // processEvents never does: deliver it, so that the next pictures
    // show what a user sees.
    ASSERT_NE(item("onSuccess"), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
    EXPECT_EQ(item("onSuccess"), nullptr) << "the command sheet is gone";

    loginItems.failWith("Permission denied");
    show(0, "preferences-general");
    host->viewModel()->general()->setLaunchAtStartup(true);
    settle();
    EXPECT_TRUE(host->viewModel()->alerts()->visible());
    testing::QmlWindows::screenshot(window, "preferences-login-alert");
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

// Each pane is reached by clicks on titles that show whole inside the
// window, from its least width up; a click changes the pane each time.
// Preferences reopens where it was closed; a place on a display that has
// gone since comes back whole on one that is there.
TEST_F(PreferencesScreenshotTest, TheWindowReopensWhereItClosedAndOnScreen) {
    openWindow();
    const char* key = "qvWindowPlacePreferences";
    EXPECT_FALSE(defaults.value(key)) << "the first place is the window manager's";
    const auto closeAndReopen = [&](const QRect& closedAt, const std::function<void()>& meanwhile) {
        host->window()->setGeometry(closedAt);
        host->window()->close();
        settle();
        EXPECT_EQ(host->window(), nullptr);
        meanwhile();
        host->open();
        settle();
        return host->window()->geometry();
    };
    EXPECT_EQ(closeAndReopen(QRect(300, 120, 640, 660), [] {}), QRect(300, 120, 640, 660));
    ASSERT_TRUE(defaults.value(key));

    // Closed on a second display, which is unplugged before it reopens:
    // the window with its frame (2 points wide offscreen) at the edges of
    // the first display's usable part.
    screen.others.push_back({{1280, 0, 1920, 1080}, {1280, 0, 1920, 1080}});
    EXPECT_EQ(closeAndReopen(QRect(2000, 300, 640, 660), [&] { screen.others.clear(); }),
              QRect(1280 - 2 - 640, 800 - 2 - 660, 640, 660));
}

TEST_F(PreferencesScreenshotTest, EveryPaneIsReachedByClicksAtEachWidthAndByKeys) {
    struct Click {
        QString name;  // "prefsTab_…" or "prefsSegment_…"
        QString pane;
    };
    const std::vector<Click> clicks{{"prefsTab_Palettes", "palettes"},
                                    {"prefsTab_General", "general"},
                                    {"prefsSegment_Commands", "commands"},
                                    {"prefsSegment_Shortcuts", "shortcuts"},
                                    {"prefsSegment_Menus", "menus"},
                                    {"prefsSegment_General", "general"},
                                    {"prefsTab_Speech", "speech"},
                                    {"prefsSegment_Audio", "audio"},
                                    {"prefsTab_AI Coach", "coach"},
                                    {"prefsTab_Permissions", "permissions"},
                                    {"prefsTab_About", "about"}};
    auto& window = openWindow();
    for (const int width : {window.minimumWidth(), 700, 1100}) {
        SCOPED_TRACE(width);
        window.resize(width, 650);
        defaults.setValue(AppPreferenceKeys::selectedPreferencesTab, 10);
        settle();
        const QRectF inside(QPointF(0, 0), window.size());
        for (const auto& click : clicks) {
            SCOPED_TRACE(click.name.toStdString());
            auto* title = item(click.name);
            ASSERT_NE(title, nullptr);
            ASSERT_TRUE(title->isVisible());
            EXPECT_TRUE(inside.contains(title->mapRectToScene(title->boundingRect())));
            EXPECT_FALSE(title->property("truncated").toBool()) << "the title shows whole";
            QTest::mouseClick(&window, Qt::LeftButton, {},
                              title->mapToScene(title->boundingRect().center()).toPoint());
            settle();
            EXPECT_EQ(host->viewModel()->pane().toStdString(), click.pane.toStdString());
        }
        if (width != window.minimumWidth()) show(0, QString("preferences-tabs-%1").arg(width));
    }

    // The keyboard: Tab walks the tabs and then the segments of the tab
    // shown, and Space chooses the one with the focus.
    window.resize(window.minimumWidth(), 650);
    window.requestActivate();
    defaults.setValue(AppPreferenceKeys::selectedPreferencesTab, 0);
    settle();
    auto* first = item("prefsTab_General");
    ASSERT_NE(first, nullptr);
    first->forceActiveFocus(Qt::TabFocusReason);
    const QStringList walk{"prefsTab_General",       "prefsTab_Palettes",
                           "prefsTab_Speech",        "prefsTab_Permissions",
                           "prefsTab_AI Coach",      "prefsTab_About",
                           "prefsSegment_General",   "prefsSegment_Commands",
                           "prefsSegment_Shortcuts", "prefsSegment_Menus"};
    QStringList walked;
    for (int i = 0; i < walk.size(); ++i) {
        walked << (window.activeFocusItem() ? window.activeFocusItem()->objectName() : QString());
        if (walked.last() == "prefsSegment_Menus") {
            QTest::keyClick(&window, Qt::Key_Space);
            settle();
            EXPECT_EQ(host->viewModel()->pane().toStdString(), "menus");
        }
        QTest::keyClick(&window, Qt::Key_Tab);
        settle();
    }
    EXPECT_EQ(walked.join(", ").toStdString(), walk.join(", ").toStdString());
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

}  // namespace
}  // namespace qivra::editor
