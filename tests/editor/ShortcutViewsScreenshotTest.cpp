#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "editor/shell/EditorWindowHost.h"
#include "tests/editor/OpenEditorWindow.h"

namespace qivra::editor {
namespace {

// "Open Mail": two commands (one typing text), a hotkey and a context;
// "Notes" and "Send mail" beside it.
DataStore detailStore() {
    DataStore store;
    const EntityID work = store.nextContext();
    store.contexts.push_back(Context{.id = work, .name = "Work"});
    const EntityID mail = store.nextShortcut();
    store.shortcuts.push_back(Shortcut{.id = mail, .name = "Open Mail"});
    store.linkAction({store.nextAction(), "Launch Mail", "ApplicationShortcut", {}}, mail);
    store.linkAction({store.nextAction(),
                      "Type Text: Hello",
                      "KeyboardShortcut",
                      {{"text", std::string("Hello")}}},
                     mail);
    store.linkLauncher({store.nextLauncher(), HotkeyTrigger{.keycode = 46, .modifiers = 0x140000}},
                       mail);
    store.shortcuts[0].contexts.push_back({work});
    store.shortcuts.push_back(Shortcut{.id = store.nextShortcut(), .name = "Notes"});
    store.shortcuts.push_back(Shortcut{.id = store.nextShortcut(), .name = "Send mail"});
    return store;
}

class ShortcutViewsScreenshotTest : public testing::OpenEditorWindowFixture {
protected:
    ~ShortcutViewsScreenshotTest() override { host.reset(); }
    QQuickWindow& openWindow() { return OpenEditorWindowFixture::openWindow(detailStore()); }
    EditorViewModel& model() { return *host->viewModel(); }
    ShortcutDetailViewModel& detail() { return *model().shortcutDetail(); }
    void shoot(const char* name) {
        settle();
        testing::QmlWindows::screenshot(*host->window(), name);
    }
};

TEST_F(ShortcutViewsScreenshotTest, TheListTheDetailViewAndEverySheet) {
    openWindow();
    model().shortcutList()->select(1);
    shoot("shortcut-detail");
    ASSERT_NE(item("shortcutNameField"), nullptr);
    EXPECT_EQ(item("shortcutNameField")->property("text").toString(), "Open Mail");

    model().setSearchText("mail");
    shoot("shortcut-list-searched");
    EXPECT_EQ(item("shortcutRows")->property("count").toInt(), 2);
    model().setSearchText("");

    detail().editCommand(1);
    shoot("sheet-command-type-text");
    ASSERT_NE(item("typeTextBox"), nullptr);
    ASSERT_NE(item("typeTextBoxArea"), nullptr);
    EXPECT_EQ(item("typeTextBoxArea")->property("text").toString(), "Hello");
    detail().sheet()->dismiss();
    settle();

    detail().showAddCommand();
    shoot("sheet-add-command");
    // The kinds Linux refuses: listed, greyed out, with the reason.
    for (const char letter : std::string_view("script"))
        QTest::keyClick(host->window(), letter);
    shoot("sheet-add-command-script");
    detail().sheet()->dismiss();
    settle();

    detail().editRepetition(0);
    shoot("sheet-repetition");
    detail().sheet()->dismiss();
    settle();

    detail().addLauncher(2);
    shoot("sheet-application");
    ASSERT_NE(item("appPath"), nullptr);
    detail().sheet()->dismiss();
    settle();

    detail().addLauncher(3);
    shoot("sheet-usb");
    detail().sheet()->dismiss();
    settle();

    detail().addLauncher(0);
    shoot("sheet-hotkey-idle");
    detail().hotkeySheetModel()->recorder()->toggleRecording();
    shoot("sheet-hotkey-recording");
    QTest::keyClick(host->window(), Qt::Key_K);
    shoot("sheet-hotkey-modifier-required");
    model().alerts()->answer(0);
    QTest::keyClick(host->window(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    shoot("sheet-hotkey-recorded");
    EXPECT_EQ(item("recorderText")->property("text").toString(), "Ctrl+Shift+K");
    detail().sheet()->dismiss();
    settle();

    detail().addContext();
    shoot("sheet-add-context");
    ASSERT_NE(item("contextApplicationPath"), nullptr);
    EXPECT_FALSE(item("contextApplicationPath")->isVisible()) << "no application for any app";
    detail().addContextSheetModel()->setName("Writing");
    detail().addContextSheetModel()->setContextType(1);
    detail().addContextSheetModel()->setAppPath("/usr/share/applications/org.gnome.gedit.desktop");
    shoot("sheet-add-context-application");
    EXPECT_TRUE(item("contextApplicationPath")->isVisible());
    EXPECT_EQ(item("contextName")->property("text").toString(), "Writing");
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

// The folder menu's form, the longest with every option shown, fits the
// command sheet at its size: each row inside the sheet and above its buttons.
TEST_F(ShortcutViewsScreenshotTest, TheFolderMenuFormFitsAboveTheSheetsButtons) {
    DataStore store;
    const EntityID folders = store.nextShortcut();
    store.shortcuts.push_back(Shortcut{.id = folders, .name = "Folders"});
    store.linkAction(
        {store.nextAction(), "Folder Menu", "FolderShortcut", {{"path", std::string("/home/ada")}}},
        folders);
    OpenEditorWindowFixture::openWindow(store);
    model().shortcutList()->select(folders.id());
    detail().editCommand(0);
    shoot("sheet-command-folder-menu");
    const auto sceneRect = [](QQuickItem* shown) {
        return shown->mapRectToScene(QRectF(0, 0, shown->width(), shown->height()));
    };
    ASSERT_TRUE(item("sheetContent") && item("sheetCancel"));
    const QRectF sheet = sceneRect(item("sheetContent"));
    const qreal buttonsTop = sceneRect(item("sheetCancel")).top();
    for (const char* name :
         {"commandPicker", "folderRow", "commandHelp", "depthRow", "displayIconsToggle",
          "genericIconsToggle", "showDocumentsToggle", "showApplicationsToggle",
          "showFoldersToggle", "openFolderToggle", "showInvisibleToggle", "showExtensionsToggle"}) {
        SCOPED_TRACE(name);
        auto* row = item(name);
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->isVisible());
        const QRectF at = sceneRect(row);
        EXPECT_LE(at.bottom(), buttonsTop);
        EXPECT_TRUE(sheet.contains(at))
            << at.x() << "," << at.y() << " " << at.width() << "×" << at.height();
    }
}

TEST_F(ShortcutViewsScreenshotTest, WhileRecordingTheWindowsShortcutsAndEscapeBelongToTheRecorder) {
    openWindow();
    std::vector<bool> running;
    const auto subscription =
        engine->isRunning.stream().subscribe([&](bool value) { running.push_back(value); });
    model().shortcutList()->select(1);
    settle();
    detail().addLauncher(0);
    settle();
    auto* sheet = detail().hotkeySheetModel();
    sheet->recorder()->toggleRecording();

    // Ctrl+S is Save & Activate, Ctrl+N a new item: here they are recorded.
    QTest::keyClick(host->window(), Qt::Key_S, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(running.empty()) << "Save & Activate did not run";
    EXPECT_EQ(sheet->recorder()->displayText(), "Ctrl+S");
    sheet->recorder()->toggleRecording();
    QTest::keyClick(host->window(), Qt::Key_N, Qt::ControlModifier);
    settle();
    EXPECT_EQ(engine->dataStore->shortcuts.size(), 3u) << "no new shortcut";

    // Escape ends recording, with the sheet still open; a second closes it.
    sheet->recorder()->toggleRecording();
    QTest::keyClick(host->window(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(engine->hotkeyRecording().isRecording());
    EXPECT_TRUE(detail().sheet()->open());
    EXPECT_EQ(sheet->recorder()->displayText(), "Ctrl+N");
    QTest::keyClick(host->window(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(detail().sheet()->open());
    EXPECT_TRUE(engine->dataStore->launchers.size() == 1u) << "Escape adds nothing";
    engine->isRunning.stream().unsubscribe(subscription);
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

}  // namespace
}  // namespace qivra::editor
