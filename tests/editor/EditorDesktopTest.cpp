#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <fstream>
#include <thread>

#include "editor/action-editors/ActionDataModel.h"
#include "editor/action-editors/BrowsePanels.h"
#include "editor/shell/Manual.h"
#include "models/commands/CommandNaming.h"
#include "platform/linux/LinuxWorkspace.h"
#include "platform/qt/QuickFilePanels.h"
#include "platform/sim/SimApplicationCatalog.h"
#include "tests/editor/QmlWindows.h"
#include "tests/editor/QtEngineSession.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Openbox.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/TestTree.h"
#include "tests/support/XTestKeys.h"
#include "tests/support/XTestPointer.h"

namespace qivra::editor {
namespace {

// The first visible item below `root` whose text is `text` and that is a
// button or a list entry.
QQuickItem* itemWithText(QQuickItem* root, const QString& text) {
    if (!root || !root->isVisible()) return nullptr;
    if (root->property("text").toString() == text && root->width() > 0 &&
        (root->inherits("QQuickAbstractButton") || root->inherits("QQuickItemDelegate")))
        return root;
    for (auto* child : root->childItems())
        if (auto* found = itemWithText(child, text)) return found;
    return nullptr;
}

// The name of a list entry of the folder dialog (not one of its path buttons).
QQuickItem* itemWithDelegateText(QQuickItem* root, const QString& text) {
    if (!root || !root->isVisible()) return nullptr;

    if (root->property("text").toString() == text && root->inherits("QQuickLabel") &&
        root->parentItem() && !root->parentItem()->inherits("QQuickAbstractButton"))
        return root;
    for (auto* child : root->childItems())
        if (auto* found = itemWithDelegateText(child, text)) return found;
    return nullptr;
}

class EditorDesktopTest : public testing::QtEngineSession {
protected:
    EditorDesktopTest() {
        testing::ensureGuiApplication();
        EXPECT_TRUE(openbox.ready());
    }

    const testing::Openbox openbox;
};

// The rows of one command, driven as a person would: typed text, a tick, a
// picked command and a folder from the real folder dialog end up in the
// store's command, which is named after them.
TEST_F(EditorDesktopTest, RowsWriteWhatThePersonEntersIntoTheStoredCommand) {
    DataStore store;
    const EntityID shortcut = store.nextShortcut();
    store.shortcuts.push_back(Shortcut{.id = shortcut, .name = "Greeting"});
    store.linkAction({store.nextAction(),
                      "Command1",
                      "KeyboardShortcut",
                      {{"actionType", 1}, {"text", ""}, {"usePaste", false}}},
                     shortcut);
    startEngine(store);
    const auto folder = root / "Projects.2024";
    std::filesystem::create_directories(folder);
    // The folder dialog starts in the working folder.
    std::filesystem::current_path(root.path());

    ActionDataModel command(engine, 1, loop);
    platform::QuickFilePanels quickPanels;
    BrowsePanels browser(quickPanels, root / "applications");
    testing::QmlWindows qml;
    qml.context().setContextProperty("command", &command);
    qml.context().setContextProperty("browserPanels", &browser);
    qml.context().setContextProperty("quickPanels", &quickPanels);
    auto* window = qml.load("Harness.qml");
    ASSERT_NE(window, nullptr) << qml.warnings().join("\n").toStdString();
    ASSERT_TRUE(testing::eventually([&] { return window->isExposed(); }));
    loop.runUntilIdle();  // the form has appeared: renaming starts
    testing::XTestPointer pointer;
    testing::XTestKeys keys;
    auto* content = window->contentItem();
    auto find = [&](const char* name) { return testing::QmlWindows::findItem(content, name); };

    pointer.click(testing::screenCentre(find("textRow")));
    keys.chord({XK_Shift_L, XK_H});
    for (testing::KeySym key : {XK_e, XK_l, XK_l, XK_o})
        keys.chord({key});
    ASSERT_TRUE(testing::eventually([&] { return command.stringValue("text", "") == "Hello"; }));

    pointer.click(testing::screenCentre(find("usePasteRow")));
    ASSERT_TRUE(testing::eventually([&] { return command.boolValue("usePaste", false); }));

    pointer.click(testing::screenCentre(find("commandPickerBox")));
    QQuickItem* entry = nullptr;
    ASSERT_TRUE(testing::eventually([&] {
        entry = itemWithText(window->contentItem(), "Type file contents");
        return entry != nullptr;
    }));
    pointer.click(testing::screenCentre(entry));
    ASSERT_TRUE(testing::eventually([&] { return command.actionTypeValue() == 3; }));

    pointer.click(testing::screenCentre(find("folderRowButton")));
    QQuickItem* listed = nullptr;
    ASSERT_TRUE(testing::eventually([&] {
        listed = itemWithDelegateText(window->contentItem(), "Projects.2024");
        return listed != nullptr;
    })) << "the folder dialog did not list the folder";
    pointer.click(testing::screenCentre(listed));
    pointer.click(testing::screenCentre(itemWithText(window->contentItem(), "Open")));
    ASSERT_TRUE(testing::eventually([&] { return !command.stringValue("folder", "").isEmpty(); }));

    const auto stored = *engine->dataStore->action(1);
    const ActionData expected{{"actionType", 3},
                              {"subAction", "file"},
                              {"text", "Hello"},
                              {"usePaste", true},
                              {"folder", folder.string()}};
    EXPECT_EQ(stored.data, expected);
    EXPECT_EQ(stored.name, CommandNaming::suggestedName("KeyboardShortcut", expected));
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

// The application picker lists the installed applications by name and icon;
// typing narrows the list, and the chosen one's desktop entry comes back.
TEST_F(EditorDesktopTest, TheApplicationPickerListsApplicationsByNameAndSearches) {
    const platform::SimApplicationCatalog catalog{
        {{.id = "xterm",
          .file = "/usr/share/applications/debian-xterm.desktop",
          .name = "XTerm",
          .program = "xterm",
          .helpFolders = {},
          .icon = "utilities-terminal"},
         {.id = "org.gnome.Calculator",
          .file = "/usr/share/applications/org.gnome.Calculator.desktop",
          .name = "Calculator",
          .program = "gnome-calculator",
          .helpFolders = {},
          .icon = "accessories-calculator"}}};
    DataStore store;
    const EntityID shortcut = store.nextShortcut();
    store.shortcuts.push_back(Shortcut{.id = shortcut, .name = "Greeting"});
    store.linkAction({store.nextAction(), "Command1", "KeyboardShortcut", {{"actionType", 1}}},
                     shortcut);
    startEngine(store);
    ActionDataModel command(engine, 1, loop);
    platform::QuickFilePanels quickPanels(&catalog);
    BrowsePanels browser(quickPanels, root / "applications");
    testing::QmlWindows qml;
    qml.context().setContextProperty("command", &command);
    qml.context().setContextProperty("browserPanels", &browser);
    qml.context().setContextProperty("quickPanels", &quickPanels);
    auto* window = qml.load("Harness.qml");
    ASSERT_NE(window, nullptr) << qml.warnings().join("\n").toStdString();
    ASSERT_TRUE(testing::eventually([&] { return window->isExposed(); }));

    std::optional<std::filesystem::path> chosen;
    bool answered = false;
    quickPanels.present(applicationPanelRequest(root / "applications"), [&](auto path) {
        chosen = std::move(path);
        answered = true;
    });
    QQuickItem* xterm = nullptr;
    ASSERT_TRUE(testing::eventually([&] {
        xterm = itemWithText(window->contentItem(), "XTerm");
        return xterm != nullptr && itemWithText(window->contentItem(), "Calculator") != nullptr;
    })) << "the picker did not list the applications";
    testing::QmlWindows::screenshot(*window, "editor-application-picker");

    testing::XTestKeys keys;
    for (testing::KeySym key : {XK_x, XK_t})
        keys.chord({key});
    ASSERT_TRUE(testing::eventually([&] {
        return itemWithText(window->contentItem(), "Calculator") == nullptr;
    })) << "the search left Calculator listed";
    testing::XTestPointer pointer;
    pointer.click(testing::screenCentre(itemWithText(window->contentItem(), "XTerm")));
    pointer.click(testing::screenCentre(itemWithText(window->contentItem(), "Choose")));
    ASSERT_TRUE(testing::eventually([&] { return answered; }));
    EXPECT_EQ(chosen, std::filesystem::path("/usr/share/applications/debian-xterm.desktop"));
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

// The installed manual opens at its section in the application the desktop
// sets for web pages, which is handed the whole address; with none set the
// product's own window shows it.
TEST(ManualDesktop, TheSectionReachesTheBrowserElseTheProductsWindow) {
    testing::TempFolder home;
    const auto script = home / "browser.sh";
    const auto record = home / "opened.txt";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << record.string() << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    std::filesystem::create_directories(home / "data" / "applications");
    std::ofstream(home / "data" / "applications" / "test-browser.desktop")
        << "[Desktop Entry]\nType=Application\nName=Test Browser\nExec=" << script.string()
        << " %u\nMimeType=text/html;\n";
    std::filesystem::create_directories(home / "config");
    // The system's MIME database (a page is text/html), none of its applications.
    std::filesystem::create_directories(home / "system");
    std::filesystem::create_directory_symlink("/usr/share/mime", home / "system" / "mime");
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_DATA_DIRS", (home / "system").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (home / "none").c_str(), 1);
    for (auto name :
         {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
        unsetenv(name);

    platform::LinuxWorkspace workspace;
    std::vector<std::string> window;
    const Manual manual(workspace, qivra::testing::inBuildTree(QIVRA_MANUAL_PAGE),
                        [&](const std::string& address) { window.push_back(address); });
    manual.open(ManualSection::contexts);
    EXPECT_EQ(window, std::vector<std::string>{manual.address(ManualSection::contexts)})
        << "no browser is set up yet";

    std::ofstream(home / "config" / "mimeapps.list")
        << "[Default Applications]\ntext/html=test-browser.desktop\n";
    platform::LinuxWorkspace configured;
    const Manual opened(
        configured, qivra::testing::inBuildTree(QIVRA_MANUAL_PAGE),
        [&](const std::string& address) { window.push_back("second: " + address); });
    opened.open(ManualSection::contexts);
    std::string given;
    ASSERT_TRUE(testing::eventually([&] {
        given = platform::readWholeFile(record).value_or("");
        return !given.empty();
    }));
    EXPECT_EQ(given, opened.address(ManualSection::contexts));
    EXPECT_NE(given.find("#7-contexts"), std::string::npos);
    EXPECT_EQ(window, std::vector<std::string>{manual.address(ManualSection::contexts)});
    EXPECT_FALSE(configured.openURL("--help"));
}

}  // namespace
}  // namespace qivra::editor
