#include <gtest/gtest.h>

#include <QAccessible>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "editor/shell/EditorWindowHost.h"
#include "engine/sharing/ImportExport.h"
#include "platform/files/AtomicFile.h"
#include "platform/system/DisplaySession.h"
#include "tests/editor/OpenEditorWindow.h"
#include "tests/support/TestTree.h"

namespace qivra::editor {
namespace {

namespace fs = std::filesystem;

// A store with a context of every kind, a shortcut with its launcher and
// the Mail application's context.
DataStore fixtureStore() {
    DataStore store;
    const EntityID mail = store.nextShortcut();
    store.shortcuts.push_back(Shortcut{.id = mail, .name = "Open Mail"});
    store.linkAction({store.nextAction(), "Launch", "ApplicationShortcut", {}}, mail);
    store.linkLauncher({store.nextLauncher(), HotkeyTrigger{.keycode = 46, .modifiers = 0x140000}},
                       mail);
    const auto add = [&](std::string name, ContextType type, std::optional<std::string> path) {
        store.contexts.push_back(Context{.id = store.nextContext(),
                                         .name = std::move(name),
                                         .contextType = type,
                                         .applicationPath = std::move(path)});
    };
    add("Mail", ContextType::appActivated, "/usr/share/applications/org.gnome.Evolution.desktop");
    add("Browser", ContextType::appActivated, std::nullopt);
    add("Terminal", ContextType::appDeactivated, std::nullopt);
    add("Music", ContextType::appRunning, std::nullopt);
    add("No Player", ContextType::appNotRunning, std::nullopt);
    add("Everywhere", ContextType::anyAppActivated, std::nullopt);
    return store;
}

class EditorWindowScreenshotTest : public testing::OpenEditorWindowFixture {
protected:
    QQuickWindow& openWindow() { return OpenEditorWindowFixture::openWindow(fixtureStore()); }
};

TEST_F(EditorWindowScreenshotTest, EverySidebarEntryTheMenusTabTheBadgeTheDropAndAnAlert) {
    auto& window = openWindow();
    EXPECT_EQ(window.title(), "Qivra Pro - Editor");
    EXPECT_EQ(window.size(), QSize(1100, 700));
    auto& model = *host->viewModel();
    model.toggleGroup(static_cast<int>(ContextType::appActivated));
    model.toggleGroup(static_cast<int>(ContextType::appRunning));
    settle();
    testing::QmlWindows::screenshot(window, "editor-window");
    ASSERT_NE(item("sidebarRow:context:1"), nullptr);
    ASSERT_NE(item("footerContext"), nullptr);
    EXPECT_EQ(item("footerContext")->property("text").toString(), "All Applications");

    for (const char* key : {"universal", "context:1", "context:4", "context:6", "log", "coach",
                            "speech", "teach", "canvas", "security"}) {
        model.selectSidebarKey(key);
        settle();
        testing::QmlWindows::screenshot(window, QString("editor-window-") + key);
    }
    model.selectSidebarKey("context:1");
    settle();
    EXPECT_EQ(item("footerContext")->property("text").toString(), "Context: Mail");

    model.selectSidebarKey("showAllItems");
    model.setSelectedTab(static_cast<int>(MainTab::menus));
    settle();
    ASSERT_NE(item("area.menus"), nullptr);
    EXPECT_EQ(item("searchField")->property("placeholderText").toString(), "Search menus...");
    testing::QmlWindows::screenshot(window, "editor-window-menus");

    links.activateGuide({1, "Mail", std::nullopt});
    settle();
    ASSERT_NE(item("stepBadge"), nullptr);
    EXPECT_TRUE(item("stepBadge")->isVisible());
    testing::QmlWindows::screenshot(window, "editor-window-step-3");

    model.setDropTargeted(true);
    settle();
    EXPECT_TRUE(item("dropOverlay")->isVisible());
    testing::QmlWindows::screenshot(window, "editor-window-drop");
    model.setDropTargeted(false);

    // A file that holds no Qivra data: the import says so in the window's
    // alert, made when it first shows.
    EXPECT_EQ(item("alertTitle"), nullptr);
    const auto notData = root / "notes.txt";
    platform::writeFileAtomically(notData, "Not Qivra data.");
    model.importDataFiles();
    settle();
    ASSERT_TRUE(panels.choose(notData));
    loop.runUntil([&] { return item("alertTitle") != nullptr; }, std::chrono::seconds(10));
    settle();
    ASSERT_NE(item("alertTitle"), nullptr);
    EXPECT_TRUE(item("alertTitle")->isVisible());
    EXPECT_EQ(item("alertTitle")->property("text").toString(), "Import Result");
    testing::QmlWindows::screenshot(window, "editor-window-alert");
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

// The workspace's search field and tab picker: a click on a tab chooses
// it; typed keys go into the search; Tab moves from the field to the tabs
// and Space chooses the focused one; a screen reader sees an editable text
// described by its placeholder and a page tab per tab.
TEST_F(EditorWindowScreenshotTest, TheSearchFieldAndTheTabsAnswerPointerKeysAndScreenReaders) {
    auto& window = openWindow();
    auto& model = *host->viewModel();
    window.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto click = [&](QQuickItem* target) {
        QTest::mouseClick(
            &window, Qt::LeftButton, {},
            target->mapToScene({target->width() / 2, target->height() / 2}).toPoint());
        settle();
    };
    const struct {
        const char* tab;
        int index;
        const char* placeholder;
    } tabs[] = {{"tabMenus", 1, "Search menus..."},
                {"tabPalettes", 2, "Search palettes..."},
                {"tabShortcuts", 0, "Search shortcuts, actions..."}};
    for (const auto& tab : tabs) {
        QQuickItem* target = item(tab.tab);
        ASSERT_NE(target, nullptr) << tab.tab;
        click(target);
        EXPECT_EQ(model.selectedTab(), tab.index) << tab.tab;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(target);
        ASSERT_NE(accessible, nullptr) << tab.tab;
        EXPECT_EQ(accessible->role(), QAccessible::PageTab) << tab.tab;
        EXPECT_TRUE(accessible->state().selected) << tab.tab;
        EXPECT_EQ(item("searchField")->property("placeholderText").toString(), tab.placeholder);
    }

    QQuickItem* search = item("searchField");
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(search);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->role(), QAccessible::EditableText);
    EXPECT_EQ(field->text(QAccessible::Description), "Search shortcuts, actions...");
    click(search);
    ASSERT_TRUE(search->hasActiveFocus());
    for (const char key : std::string("Mail"))
        QTest::keyClick(&window, key);
    settle();
    EXPECT_EQ(model.searchText(), "Mail");

    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_TRUE(item("tabShortcuts")->hasActiveFocus());
    QTest::keyClick(&window, Qt::Key_Tab);
    ASSERT_TRUE(item("tabMenus")->hasActiveFocus());
    QTest::keyClick(&window, Qt::Key_Space);
    settle();
    EXPECT_EQ(model.selectedTab(), 1);
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

// A context whose name does not fit the footer at the window's narrowest:
// its label there is elided short of the version, which stays whole.
TEST_F(EditorWindowScreenshotTest, ALongContextNameIsElidedShortOfTheFootersVersion) {
    DataStore store = fixtureStore();
    const EntityID id = store.nextContext();
    store.contexts.push_back(Context{
        .id = id, .name = std::string(120, 'W'), .contextType = ContextType::anyAppActivated});
    auto& window = OpenEditorWindowFixture::openWindow(store);
    window.resize(window.minimumWidth(), window.minimumHeight());
    host->viewModel()->selectSidebarKey(QString("context:%1").arg(id.rawValue));
    settle();
    QQuickItem* label = item("footerContext");
    QQuickItem* version = item("footerVersion");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(version, nullptr);
    EXPECT_TRUE(label->isVisible());
    EXPECT_TRUE(label->property("truncated").toBool());
    EXPECT_GT(label->width(), 0);
    const qreal labelEnd = label->mapToScene(QPointF(label->width(), 0)).x();
    const qreal versionStart = version->mapToScene(QPointF(0, 0)).x();
    EXPECT_LE(labelEnd + 8, versionStart);
    EXPECT_FALSE(version->property("truncated").toBool());
    EXPECT_LE(version->mapToScene(QPointF(version->width(), 0)).x(), window.width());
}

// In a Wayland session the footer names the limit beside the engine's
// state, whole at the window's smallest size and short of the version; the
// toolbar's engine tip says it too.
TEST_F(EditorWindowScreenshotTest, AWaylandSessionsLimitStandsBesideTheEnginesState) {
    sessionLimit = platform::waylandLimitText;
    auto& window = openWindow();
    window.resize(window.minimumWidth(), window.minimumHeight());
    settle();
    QQuickItem* limit = item("footerSessionLimit");
    QQuickItem* engine = item("footerEngineText");
    QQuickItem* version = item("footerVersion");
    ASSERT_NE(limit, nullptr);
    ASSERT_NE(engine, nullptr);
    ASSERT_NE(version, nullptr);
    EXPECT_TRUE(limit->isVisible());
    EXPECT_EQ(limit->property("text").toString(), platform::waylandLimitText);
    EXPECT_FALSE(limit->property("truncated").toBool());
    EXPECT_GT(limit->mapToScene(QPointF(0, 0)).x(),
              engine->mapToScene(QPointF(engine->width(), 0)).x());
    EXPECT_LE(limit->mapToScene(QPointF(limit->width(), 0)).x() + 8,
              version->mapToScene(QPointF(0, 0)).x());
    EXPECT_EQ(host->viewModel()->engineHelp(),
              QString("Engine is running — click to stop. ") + platform::waylandLimitText);
    testing::QmlWindows::screenshot(window, "editor-wayland-footer");
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

// Save & Activate with two shortcuts on Ctrl+Alt+H: the window's alert
// names the hotkey and both shortcuts.
TEST_F(EditorWindowScreenshotTest, TheHotkeyConflictNoticeNamesBothShortcuts) {
    DataStore store = fixtureStore();
    const EntityID hello = store.nextShortcut();
    store.shortcuts.push_back(Shortcut{.id = hello, .name = "Say Hello"});
    store.linkLauncher({store.nextLauncher(), HotkeyTrigger{.keycode = 4, .modifiers = 0x180000}},
                       hello);
    const EntityID mail = store.nextShortcut();
    store.shortcuts.push_back(Shortcut{.id = mail, .name = "Check Mail"});
    store.linkLauncher({store.nextLauncher(), HotkeyTrigger{.keycode = 4, .modifiers = 0x180000}},
                       mail);
    auto& window = OpenEditorWindowFixture::openWindow(store);
    host->viewModel()->saveAndActivate();
    loop.runUntil([&] { return item("alertTitle") != nullptr; }, std::chrono::seconds(10));
    settle();
    ASSERT_NE(item("alertTitle"), nullptr);
    EXPECT_EQ(item("alertTitle")->property("text").toString(), "Hotkey Conflict");
    testing::QmlWindows::screenshot(window, "editor-hotkey-conflict");
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

TEST_F(EditorWindowScreenshotTest, OnX11TheFooterNamesNoSessionLimit) {
    openWindow();
    QQuickItem* limit = item("footerSessionLimit");
    ASSERT_NE(limit, nullptr);
    EXPECT_FALSE(limit->isVisible());
    EXPECT_EQ(host->viewModel()->engineHelp(), "Engine is running — click to stop");
}

// The bars between the sidebar and the workspace and between the shortcut
// list and its editor: a drag moves each, within its bounds, and the panes
// on both sides follow.
TEST_F(EditorWindowScreenshotTest, DraggingTheDividersResizesThePanesWithinTheirBounds) {
    auto& window = openWindow();
    QQuickItem* sidebar = item("sidebarList");
    QQuickItem* shortcuts = item("shortcutRows");
    QQuickItem* main = item("mainColumn");
    ASSERT_TRUE(sidebar && shortcuts && main);
    ASSERT_EQ(sidebar->width(), 220);
    ASSERT_EQ(shortcuts->width(), 240);
    // The pane left of the bar, the pane right of it, and the bar's left
    // edge in the window.
    const auto sidebarEdge = [&] { return sidebar->mapToScene({sidebar->width(), 0}).x(); };
    const auto listEdge = [&] { return shortcuts->mapToScene({shortcuts->width(), 0}).x(); };
    const auto drag = [&](qreal from, int by) {
        const QPoint press(qRound(from) + 1, 400);
        QTest::mousePress(&window, Qt::LeftButton, {}, press);
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(&window, press + QPoint(by * step / 4, 0));
        QTest::mouseRelease(&window, Qt::LeftButton, {}, press + QPoint(by, 0));
        settle();
    };
    const struct {
        const char* what;
        int by;
        qreal sidebar;
    } sidebarDrags[] = {
        {"wider", 40, 260}, {"past its widest", 200, 300}, {"past its narrowest", -300, 180}};
    for (const auto& step : sidebarDrags) {
        drag(sidebarEdge(), step.by);
        EXPECT_EQ(sidebar->width(), step.sidebar) << step.what;
        EXPECT_EQ(main->x(), step.sidebar + 2) << step.what;
    }
    const struct {
        const char* what;
        int by;
        qreal list;
    } listDrags[] = {{"wider", 100, 340}, {"past its narrowest", -400, 180}};
    for (const auto& step : listDrags) {
        drag(listEdge(), step.by);
        EXPECT_EQ(shortcuts->width(), step.list) << step.what;
    }
    // The editor beside the list keeps at least its own share.
    drag(listEdge(), 700);
    EXPECT_EQ(listEdge() + 2 + 180, main->mapToScene({main->width(), 0}).x());
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

// The sidebar's scroll bar, hidden until the pointer comes onto the list,
// is made then, at the list's right edge, and scrolls it.
TEST_F(EditorWindowScreenshotTest, TheSidebarsScrollBarIsThereOnceThePointerIsOnTheList) {
    DataStore store = fixtureStore();
    for (int i = 0; i < 60; ++i)
        store.contexts.push_back(Context{.id = store.nextContext(),
                                         .name = "Context " + std::to_string(i),
                                         .contextType = ContextType::anyAppActivated});
    auto& window = OpenEditorWindowFixture::openWindow(store);
    QQuickItem* list = item("sidebarList");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(item("sidebarScrollBar"), nullptr) << "not in the first frame";
    QTest::mouseMove(&window, list->mapToScene({list->width() / 2, 100}).toPoint());
    settle();
    QQuickItem* bar = item("sidebarScrollBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->parentItem(), list);
    EXPECT_EQ(bar->x() + bar->width(), list->width());
    EXPECT_EQ(bar->height(), list->height());
    EXPECT_LT(bar->property("size").toDouble(), 1.0) << "the list is longer than the sidebar";
    QMetaObject::invokeMethod(bar, "increase");
    settle();
    EXPECT_GT(list->property("contentY").toDouble(), 0) << "the bar scrolls the list";
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

// A plain button's tip (the sidebar's add and delete buttons, the footer's
// manual button) shows while the pointer rests on the button, says what the
// button does, and goes when the pointer leaves.
TEST_F(EditorWindowScreenshotTest, APlainButtonsTipShowsWhileThePointerRestsOnIt) {
    auto& window = openWindow();
    const auto tip = [](QQuickItem* button, const char* property) {
        QQmlExpression expression(qmlContext(button), button, QString("ToolTip.") + property);
        return expression.evaluate();
    };
    const QPoint away = item("sidebarList")->mapToScene({10, 10}).toPoint();
    const struct {
        const char* button;
        const char* tip;
    } cases[] = {{"addContextButton", "Add a new context"},
                 {"deleteContextButton", "Delete selected context"},
                 {"helpButton", "Open Manual"}};
    for (const auto& c : cases) {
        QQuickItem* button = item(c.button);
        ASSERT_NE(button, nullptr) << c.button;
        EXPECT_FALSE(tip(button, "visible").toBool()) << c.button << " before the pointer";
        QTest::mouseMove(&window,
                         button->mapToScene({button->width() / 2, button->height() / 2}).toPoint());
        EXPECT_TRUE(QTest::qWaitFor([&] { return tip(button, "visible").toBool(); })) << c.button;
        EXPECT_EQ(tip(button, "text").toString(), c.tip);
        QTest::mouseMove(&window, away);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !tip(button, "visible").toBool(); }))
            << c.button << " after the pointer left";
    }
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

// The bar shows both titles from the first frame, the menus' keys work
// before a menu was ever opened, and each menu opens with its items, which
// do what they say.
TEST_F(EditorWindowScreenshotTest, TheMenuBarsMenusOpenWithTheirItemsAndTheirKeysWorkUnopened) {
    auto& window = openWindow();
    window.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* bar = window.property("menuBar").value<QQuickItem*>();
    ASSERT_NE(bar, nullptr);
    const auto barItem = [&](int index) {
        QQuickItem* found = nullptr;
        QMetaObject::invokeMethod(bar, "itemAt", Q_RETURN_ARG(QQuickItem*, found),
                                  Q_ARG(int, index));
        return found;
    };
    const auto menuOf = [](QQuickItem* title) { return title->property("menu").value<QObject*>(); };
    const auto entries = [](QObject* menu) {
        QStringList texts;
        for (int i = 0; i < menu->property("count").toInt(); ++i) {
            QQuickItem* entry = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, entry),
                                      Q_ARG(int, i));
            texts.append(entry->property("text").toString());
        }
        return texts;
    };
    const auto click = [&](QQuickItem* on) {
        QTest::mouseClick(&window, Qt::LeftButton, {},
                          on->mapToScene({on->width() / 2, on->height() / 2}).toPoint());
        settle();
    };
    QQuickItem* application = barItem(0);
    QQuickItem* edit = barItem(1);
    QQuickItem* help = barItem(2);
    ASSERT_NE(application, nullptr);
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(application->property("text").toString(), "Qivra Pro");
    EXPECT_EQ(edit->property("text").toString(), "Edit");
    EXPECT_EQ(help->property("text").toString(), "Help");

    QTest::keyClick(&window, Qt::Key_Comma, Qt::ControlModifier);
    settle();
    EXPECT_EQ(preferencesShown, 1) << "Ctrl+, before any menu opened";
    QTest::keyClick(&window, Qt::Key_Question, Qt::ControlModifier);
    settle();
    EXPECT_EQ(workspace.openedURLs(), std::vector<std::string>{manual.address()})
        << "Ctrl+? before any menu opened";

    click(application);
    ASSERT_TRUE(menuOf(application)->property("opened").toBool());
    EXPECT_EQ(entries(menuOf(application)), (QStringList{"Preferences…", "Check for Updates..."}));
    QTest::keyClick(&window, Qt::Key_Right);
    settle();
    EXPECT_FALSE(menuOf(application)->property("opened").toBool());
    ASSERT_TRUE(menuOf(edit)->property("opened").toBool()) << "the next menu, from the keys";
    EXPECT_EQ(entries(menuOf(edit)), QStringList{"Undo"});
    QTest::keyClick(&window, Qt::Key_Right);
    settle();
    ASSERT_TRUE(menuOf(help)->property("opened").toBool()) << "the last menu, from the keys";
    EXPECT_EQ(entries(menuOf(help)), (QStringList{"Export Support Report…", "Qivra Pro Help"}));
    QTest::keyClick(&window, Qt::Key_Down);
    QTest::keyClick(&window, Qt::Key_Down);
    QTest::keyClick(&window, Qt::Key_Return);
    settle();
    EXPECT_FALSE(menuOf(help)->property("opened").toBool());
    EXPECT_EQ(workspace.openedURLs().size(), 2u) << "Qivra Pro Help";

    // An item's click is a desktop test's (a real pointer): offscreen, a
    // synthetic click on the item of a menu opened by a click is not always
    // taken, the style's own menus alike.
    click(application);
    ASSERT_TRUE(menuOf(application)->property("opened").toBool()) << "opens again";
    QTest::keyClick(&window, Qt::Key_Down);
    QTest::keyClick(&window, Qt::Key_Return);
    settle();
    EXPECT_EQ(preferencesShown, 2) << "Preferences…";
    EXPECT_FALSE(menuOf(application)->property("opened").toBool());
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

TEST_F(EditorWindowScreenshotTest, ClosingDropsTheStateAndReopeningStartsAfresh) {
    auto& window = openWindow();
    host->viewModel()->selectSidebarKey("log");
    host->viewModel()->setSearchText("Mail");
    settle();
    QQuickWindow* first = &window;
    host->open();
    EXPECT_EQ(host->window(), first) << "made once, raised later";

    window.close();
    settle();
    EXPECT_EQ(host->window(), nullptr);
    EXPECT_EQ(host->viewModel(), nullptr);
    host->open();
    settle();
    EXPECT_EQ(host->viewModel()->selectedSidebarKey(), "showAllItems");
    EXPECT_EQ(host->viewModel()->searchText(), "");
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

// The picture at the top of the README (`make readme-images` copies it to
// docs/images/): a shortcut that types a signature, selected, among others.
TEST_F(EditorWindowScreenshotTest, ThePictureInTheReadme) {
    DataStore store = fixtureStore();
    const EntityID signature = store.nextShortcut();
    store.shortcuts.push_back(Shortcut{.id = signature, .name = "Type My Signature"});
    store.linkAction({store.nextAction(),
                      "Signature",
                      "KeyboardShortcut",
                      {{"text", AnyCodable("Kind regards,\nAlex")}}},
                     signature);
    store.linkLauncher({store.nextLauncher(), HotkeyTrigger{.keycode = 1, .modifiers = 0x180000}},
                       signature);
    const EntityID tidy = store.nextShortcut();
    store.shortcuts.push_back(Shortcut{.id = tidy, .name = "Tidy Downloads"});
    store.linkAction({store.nextAction(), "Move old files", "CommandShortcut", {}}, tidy);
    auto& window = OpenEditorWindowFixture::openWindow(store);
    host->viewModel()->shortcutList()->select(signature.rawValue);
    settle();
    ASSERT_NE(item("shortcutNameField"), nullptr);
    EXPECT_EQ(item("shortcutNameField")->property("text").toString(), "Type My Signature");
    testing::QmlWindows::screenshot(window, "readme-editor");
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

// The import preview without and with powerful commands, the earlier data's
// report, and the log pane with entries, without matches and under the
// failure banner.
TEST_F(EditorWindowScreenshotTest, ImportPreviewLegacyReportAndTheLogPane) {
    auto& window = openWindow();
    auto& model = *host->viewModel();
    const auto bundleFile = [&](const std::string& name, const std::string& pluginClass) {
        DataStore store;
        const EntityID id = store.nextShortcut();
        store.shortcuts.push_back(Shortcut{.id = id, .name = "Tidy Downloads"});
        store.linkAction({store.nextAction(), "Remove old files", pluginClass, {}}, id);
        store.linkAction({store.nextAction(),
                          "Summarize with AI",
                          pluginClass == "PauseShortcut" ? pluginClass : "AIAction",
                          {}},
                         id);
        const auto file = root / name;
        platform::writeFileAtomically(file, ImportExport::exportAll(store, loop.now()));
        return file;
    };
    for (const auto& [name, pluginClass] :
         {std::pair{"plain", "PauseShortcut"}, std::pair{"powerful", "CommandShortcut"}}) {
        model.importDataFiles();
        ASSERT_TRUE(panels.choose(bundleFile(std::string(name) + ".qvex", pluginClass)));
        loop.runUntil([&] { return model.showImportPreview(); }, std::chrono::seconds(10));
        settle();
        ASSERT_NE(item("importPreviewImport"), nullptr);
        EXPECT_TRUE(item("importPreviewImport")->isVisible());
        EXPECT_EQ(item("importPreviewSafe")->isVisible(), std::string(name) == "plain");
        testing::QmlWindows::screenshot(window, QString("editor-import-preview-") + name);
        // Escape is the sheet's Cancel.
        QTest::keyClick(&window, Qt::Key_Escape);
        settle();
        EXPECT_FALSE(model.showImportPreview());
        EXPECT_EQ(data->pendingImport(), std::nullopt);
        EXPECT_FALSE(model.alerts()->visible());
    }
    // Return is its Import.
    model.importDataFiles();
    ASSERT_TRUE(panels.choose(bundleFile("imported.qvex", "PauseShortcut")));
    loop.runUntil([&] { return model.showImportPreview(); }, std::chrono::seconds(10));
    settle();
    QTest::keyClick(&window, Qt::Key_Return);
    loop.runUntil([&] { return model.alerts()->visible(); }, std::chrono::seconds(10));
    EXPECT_EQ(model.alerts()->message(), "Imported 1 shortcut, 2 commands from 1 file");
    model.alerts()->answer(0);
    settle();
    // The same file again: its shortcut is already here, Skip chosen.
    model.importDataFiles();
    ASSERT_TRUE(panels.choose(root / "imported.qvex"));
    loop.runUntil([&] { return model.showImportPreview(); }, std::chrono::seconds(10));
    settle();
    ASSERT_NE(item("importPreviewDuplicates-skip"), nullptr);
    EXPECT_TRUE(item("importPreviewAlreadyHere")->isVisible());
    EXPECT_TRUE(item("importPreviewDuplicates-skip")->property("checked").toBool());
    EXPECT_TRUE(item("importPreviewImport")->isVisible());
    testing::QmlWindows::screenshot(window, "editor-import-preview-already-here");
    QTest::keyClick(&window, Qt::Key_Escape);
    settle();

    fs::create_directories(root / "legacy");
    fs::copy(qivra::testing::inSourceTree(QIVRA_LEGACY_FIXTURES) / "full",
             root / "legacy" / "Qivra");
    model.importLegacyData();
    loop.runUntil([&] { return model.showLegacyMigrationReport(); }, std::chrono::seconds(10));
    settle();
    ASSERT_NE(item("legacyMigrationSummary"), nullptr);
    EXPECT_EQ(item("legacyMigrationSummary")->property("text").toString(),
              model.legacyMigrationSummary());
    testing::QmlWindows::screenshot(window, "editor-legacy-report");
    model.dismissLegacyMigrationReport();

    engine->executionLog().set({});
    engine->appendLog("Open Mail", "Launched Evolution.", false, false);
    engine->appendLog("Tidy Downloads", "Moved 12 files to the trash.", false, false);
    engine->appendLog("Mail Sync", "The server did not answer within 20 seconds.", true, false);
    model.selectSidebarKey("log");
    settle();
    ASSERT_NE(item("logList"), nullptr);
    EXPECT_EQ(item("logList")->property("count").toInt(), 3);
    EXPECT_EQ(item("logCount")->property("text").toString(), "3 entries");
    testing::QmlWindows::screenshot(window, "editor-log");

    model.logView()->setSearchText("zebra");
    settle();
    EXPECT_TRUE(item("logEmpty")->isVisible());
    testing::QmlWindows::screenshot(window, "editor-log-no-matches");
    model.logView()->setSearchText("");

    // More than a page: the newest page, with the button for the one before at its top.
    auto longLog = engine->executionLog().value();
    for (int i = 0; i < 600; ++i)
        longLog.push_back({platform::Uuid::random(), loop.now(), "Backup",
                           "Copied part " + std::to_string(i) + ".", false});
    engine->executionLog().set(longLog);
    settle();
    EXPECT_EQ(item("logList")->property("count").toInt(), 500);
    EXPECT_EQ(item("logCount")->property("text").toString(), "603 entries");
    QMetaObject::invokeMethod(item("logList"), "positionViewAtBeginning");
    settle();
    ASSERT_NE(item("logShowEarlier"), nullptr);
    EXPECT_TRUE(item("logShowEarlier")->isVisible());
    testing::QmlWindows::screenshot(window, "editor-log-earlier");
    engine->executionLog().set({});
    engine->appendLog("Open Mail", "Launched Evolution.", false, false);
    engine->appendLog("Tidy Downloads", "Moved 12 files to the trash.", false, false);
    engine->appendLog("Mail Sync", "The server did not answer within 20 seconds.", true, false);
    settle();

    engine->pendingCoachPrompt.set(
        "My shortcut \"Mail Sync\" failed with this error: \u201CThe server did not answer within "
        "20 seconds.\u201D How can I fix it?");
    settle();
    EXPECT_TRUE(item("failureBanner")->isVisible());
    testing::QmlWindows::screenshot(window, "editor-log-failure-banner");
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

}  // namespace
}  // namespace qivra::editor
