#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "editor/shell/EditorWindowHost.h"
#include "tests/editor/OpenEditorWindow.h"
#include "tests/support/LinuxModifiers.h"

namespace qivra::editor {
namespace {

using testing::alt;
using testing::ctrl;
using testing::super;
constexpr const char* calculator = "/usr/share/applications/org.gnome.Calculator.desktop";

// "Keynote" with a hotkey sequence and a USB launcher; the context "Calculator
// running" with two rules, and "Universal".
DataStore sheetsFixtureStore() {
    DataStore store;
    const EntityID keynote = store.nextShortcut();
    store.shortcuts.push_back(Shortcut{.id = keynote, .name = "Keynote"});
    HotkeyTrigger hotkey{.keycode = 40, .modifiers = ctrl | alt};
    hotkey.sequenceStrokes = {{38, ctrl | alt}};
    hotkey.holdDuration = 0.75f;
    store.linkLauncher({store.nextLauncher(), hotkey}, keynote);
    store.linkLauncher({store.nextLauncher(), USBTrigger{.vendorID = 1452, .productID = 544}},
                       keynote);
    store.contexts.push_back(Context{.id = store.nextContext(),
                                     .name = "org.gnome.Calculator running",
                                     .contextType = ContextType::appRunning,
                                     .applicationPath = calculator,
                                     .rules = {{true, ContextRuleType::excludeKeyCombo, {}},
                                               {false, ContextRuleType::noKeyCombo, {}}}});
    store.contexts.push_back(Context{.id = store.nextContext(), .name = "Universal"});
    return store;
}

class LauncherSheetsScreenshotTest : public testing::OpenEditorWindowFixture {
protected:
    EditorViewModel& model() { return *host->viewModel(); }
    ShortcutDetailViewModel& detail() { return *model().shortcutDetail(); }
    void shoot(const char* name) {
        settle();
        testing::QmlWindows::screenshot(*host->window(), name);
    }
    void close() {
        detail().sheet()->dismiss();
        settle();
    }
};

TEST_F(LauncherSheetsScreenshotTest, EveryLauncherSheetAtItsSize) {
    links.activateGuide({EntityID(1), "Keynote", "Super+Alt+K"});
    openWindow(sheetsFixtureStore());
    model().shortcutList()->select(1);
    // The store's shortcut has launchers: the guide is past the recorder,
    // so the plain sheet first with the guide for another shortcut.
    links.activateGuide({EntityID(7), "Keynote", "Super+Alt+K"});
    detail().addLauncher(0);
    shoot("launcher-hotkey-plain");
    ASSERT_NE(item("guideCard"), nullptr);
    EXPECT_FALSE(item("guideCard")->isVisible());
    // Return does nothing while Add is disabled; Escape cancels.
    const DataStore before = *engine->dataStore;
    QTest::keyClick(host->window(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(detail().sheet()->open());
    QTest::keyClick(host->window(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(detail().sheet()->open());
    EXPECT_EQ(*engine->dataStore, before);

    // Return adds in the date sheet, whose Add starts enabled.
    detail().addLauncher(1);
    settle();
    QTest::keyClick(host->window(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(detail().sheet()->open()) << "the date sheet added at Return";
    EXPECT_EQ(engine->dataStore->launchers.size(), before.launchers.size() + 1);

    engine->dataStore.edit([](DataStore& store) { store.shortcuts[0].launchers.clear(); });
    links.activateGuide({EntityID(1), "Keynote", "Super+Alt+K"});
    detail().addLauncher(0);
    shoot("launcher-hotkey-guide-step-2");
    EXPECT_TRUE(item("guideCard")->isVisible());
    EXPECT_TRUE(item("recorderSpotlight")->isVisible());
    EXPECT_EQ(item("guideRouteChip")->property("text").toString(), "Recorder");
    EXPECT_EQ(item("guideRouteChipLast")->property("text").toString(), "Super+Alt+K");
    close();

    detail().addLauncher(0);
    auto* form = detail().hotkeySheetModel()->form();
    detail().hotkeySheetModel()->applyRecommendation();
    links.clearGuide(EntityID(1));
    form->setShowAdvancedOptions(true);
    form->setUseSequence(true);
    form->addStroke();
    form->addStroke();
    form->setUseHoldTrigger(true);
    form->setHoldDurationText("0.8");
    form->setRepeatEnabled(true);
    shoot("launcher-hotkey-advanced");
    ASSERT_NE(item("strokeRecorder4"), nullptr);
    EXPECT_TRUE(item("holdDuration")->isVisible());
    EXPECT_EQ(item("recordedSummary")->property("text").toString(), "Super+Alt+K (↓)");
    close();

    detail().addLauncher(1);
    for (int day : {2, 4, 6})
        detail().dateSheetModel()->toggleWeekday(day);
    shoot("launcher-date-weekly");
    for (int day : {1, 15, 31})
        detail().dateSheetModel()->toggleMonthDay(day);
    shoot("launcher-date-monthly");
    close();

    detail().addLauncher(2);
    detail().appSheetModel()->setAppPath(calculator);
    detail().appSheetModel()->setEventType(2);
    shoot("launcher-application");
    close();

    detail().addLauncher(3);
    detail().usbSheetModel()->setVendorID("1452");
    detail().usbSheetModel()->setProductID("544");
    shoot("launcher-usb");
    close();

    engine->dataStore.edit([](DataStore& store) {
        store.shortcuts[0].launchers = {{EntityID(1), true}, {EntityID(2), true}};
    });
    detail().editLauncher(0);
    detail().launcherEditSheetModel()->form()->setShowAdvancedOptions(true);
    shoot("launcher-edit-hotkey");
    EXPECT_EQ(item("strokeRecorder2")->property("visible").toBool(), true);
    close();
    detail().editLauncher(1);
    shoot("launcher-edit-usb");
    EXPECT_EQ(item("summaryDetail")->property("text").toString(), "Type: button\nProduct: Unknown");
    close();

    model().editContext("context:1");
    shoot("context-application-two-rules");
    EXPECT_EQ(item("contextApplication")->property("text").toString(), "org.gnome.Calculator");
    model().contextSheetModel()->ok();
    settle();
    model().editContext("context:2");
    shoot("context-any-app");
    EXPECT_EQ(item("contextHeader")->property("text").toString(), "Context: Universal");
    model().contextSheetModel()->ok();
    settle();
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

}  // namespace
}  // namespace qivra::editor
