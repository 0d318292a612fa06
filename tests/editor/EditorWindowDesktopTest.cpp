#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <QQuickItem>
#include <QQuickWindow>

#include "editor/shell/EditorWindowHost.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/editor/QmlWindows.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Openbox.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/XTestKeys.h"
#include "tests/support/XTestPointer.h"

namespace qivra::editor {
namespace {

// The editor window on a real X server under openbox, driven with XTEST as
// a person would: a context added from the sidebar's "+", a search typed,
// Save & Activate clicked, the pointer over the shortcuts list, then Ctrl+N
// and Ctrl+S.
class EditorWindowDesktopTest : public testing::EditorWindowFixture {
protected:
    EditorWindowDesktopTest() {
        testing::ensureGuiApplication();
        EXPECT_TRUE(openbox.ready());
    }

    // The editor window, shown on the screen; null when it could not be.
    QQuickWindow* openWindow() {
        host = std::make_unique<EditorWindowHost>(qml.engine(), nullptr,
                                                  [this] { return makeViewModel(); });
        host->open();
        QQuickWindow* window = host->window();
        return window && testing::eventually([&] { return window->isExposed(); }) ? window
                                                                                  : nullptr;
    }

    const testing::Openbox openbox;
    testing::QmlWindows qml;
    std::unique_ptr<EditorWindowHost> host;
};

TEST_F(EditorWindowDesktopTest, AContextAddedASearchTypedAndSaveAndActivateClicked) {
    startEngine({});
    std::vector<bool> running;
    const auto subscription =
        engine->isRunning.stream().subscribe([&](bool value) { running.push_back(value); });
    QQuickWindow* window = openWindow();
    ASSERT_NE(window, nullptr);
    testing::XTestPointer::wait(300);
    const auto find = [&](const char* name) {
        return testing::QmlWindows::findItem(window->contentItem(), name);
    };
    testing::XTestPointer pointer;
    testing::XTestKeys keys;

    pointer.click(testing::screenCentre(find("addContextButton")));
    QQuickItem* front = nullptr;
    ASSERT_TRUE(testing::eventually([&] {
        front = find("addContextItem0");
        return front != nullptr && front->isVisible() && front->width() > 0;
    }));
    EXPECT_EQ(front->property("text").toString(), "Application Front");
    testing::XTestPointer::wait(300);  // the menu has opened
    pointer.click(testing::screenCentre(front));
    ASSERT_TRUE(testing::eventually([&] { return engine->dataStore->contexts.size() == 1; }));

    pointer.click(testing::screenCentre(find("searchField")));
    keys.chord({XK_Shift_L, XK_M});
    for (testing::KeySym key : {XK_a, XK_i, XK_l})
        keys.chord({key});
    ASSERT_TRUE(testing::eventually([&] { return host->viewModel()->searchText() == "Mail"; }));

    // The pointer over a control or an area with help tells the pointer-help centre.
    const auto pointedAt = [&] {
        const auto& target = pointerHelp.currentTarget();
        return target ? target->identifier : std::string();
    };
    pointer.click(testing::screenCentre(find("saveAndActivateButton")));
    EXPECT_TRUE(testing::eventually([&] { return pointedAt() == "control.save-and-activate"; }))
        << pointedAt();
    ASSERT_TRUE(testing::eventually([&] { return running.size() == 2; }));
    pointer.move(testing::screenCentre(find("area.shortcuts")));
    EXPECT_TRUE(testing::eventually([&] { return pointedAt() == "area.shortcuts"; }))
        << pointedAt();
    loop.runUntilIdle();
    const DataStore stored = storedStore();
    ASSERT_EQ(stored.contexts.size(), 1u);
    EXPECT_EQ(stored.contexts[0].name, "app front");
    EXPECT_EQ(static_cast<int>(stored.contexts[0].contextType), 1);
    EXPECT_EQ(running, (std::vector<bool>{false, true})) << "restarted once";
    EXPECT_EQ(host->viewModel()->searchText(), "Mail");
    EXPECT_EQ(host->viewModel()->selectedSidebarKey(),
              "context:" + QString::number(stored.contexts[0].id.rawValue));

    // Ctrl+N makes a shortcut on Show All Items; Ctrl+S saves it.
    keys.chord({XK_Control_L, XK_n});
    ASSERT_TRUE(testing::eventually([&] {
        loop.runUntilIdle();
        return engine->dataStore->shortcuts.size() == 1;
    }));
    EXPECT_EQ(host->viewModel()->selectedSidebarKey(), "showAllItems");
    keys.chord({XK_Control_L, XK_s});
    ASSERT_TRUE(testing::eventually([&] {
        loop.runUntilIdle();
        return storedStore().shortcuts.size() == 1;
    }));
    EXPECT_EQ(storedStore().shortcuts[0].name, "New Shortcut");
    engine->isRunning.stream().unsubscribe(subscription);
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

// A shortcut deleted with the toolbar's "−" comes back, with its command,
// when the person presses Ctrl+Z; the saved file follows both.
TEST_F(EditorWindowDesktopTest, ADeletedShortcutComesBackOnCtrlZ) {
    DataStore store;
    const EntityID greet = store.nextShortcut();
    store.shortcuts.push_back(Shortcut{.id = greet, .name = "Greet"});
    store.linkAction({store.nextAction(), "Hello", "KeyboardShortcut", {}}, greet);
    startEngine(store);
    const std::string original = engine->dataStore->encodeDocument();
    QQuickWindow* window = openWindow();
    ASSERT_NE(window, nullptr);
    host->viewModel()->shortcutList()->select(greet.rawValue);
    testing::XTestPointer::wait(300);
    testing::XTestPointer pointer;
    testing::XTestKeys keys;
    pointer.click(testing::screenCentre(
        testing::QmlWindows::findItem(window->contentItem(), "deleteButton")));
    ASSERT_TRUE(testing::eventually([&] {
        loop.runUntilIdle();
        return storedStore().shortcuts.empty() && storedStore().actions.empty();
    })) << "the shortcut and the command only it ran";
    EXPECT_TRUE(host->viewModel()->canUndo());
    keys.chord({XK_Control_L, XK_z});
    ASSERT_TRUE(testing::eventually([&] {
        loop.runUntilIdle();
        return storedStore().shortcuts.size() == 1;
    }));
    EXPECT_EQ(engine->dataStore->encodeDocument(), original);
    EXPECT_EQ(storedStore().encodeDocument(), original);
    EXPECT_FALSE(host->viewModel()->canUndo());
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

// The command forms' Browse buttons work in the real window, not only in a
// harness that hands the forms a file chooser: clicking one presents the
// application panel, and the chosen entry shows in the row.
TEST_F(EditorWindowDesktopTest, ACommandFormsBrowseButtonPresentsThePanel) {
    DataStore store;
    const EntityID shortcut = store.nextShortcut();
    store.shortcuts.push_back(Shortcut{.id = shortcut, .name = "Open Mail"});
    store.linkAction(
        {store.nextAction(), "Launch Mail", "ApplicationShortcut", {{"actionType", 1}}}, shortcut);
    startEngine(store);
    QQuickWindow* window = openWindow();
    ASSERT_NE(window, nullptr);
    loop.runUntilIdle();
    testing::QmlWindows::settle();
    host->viewModel()->shortcutList()->select(shortcut.rawValue);
    loop.runUntilIdle();
    testing::QmlWindows::settle();
    host->viewModel()->shortcutDetail()->editCommand(0);
    QQuickItem* button = nullptr;
    ASSERT_TRUE(testing::eventually([&] {
        loop.runUntilIdle();
        button = testing::QmlWindows::findItem(window->contentItem(), "launchApplicationRowButton");
        return button != nullptr && button->isVisible() && button->width() > 0;
    }));
    EXPECT_TRUE(button->isEnabled());
    testing::XTestPointer::wait(300);
    testing::XTestPointer pointer;
    pointer.click(testing::screenCentre(button));
    ASSERT_TRUE(testing::eventually([&] { return panels.openPanels() == 1; }));
    ASSERT_TRUE(panels.choose("/usr/share/applications/org.example.Mail.desktop"));
    ASSERT_TRUE(testing::eventually([&] {
        loop.runUntilIdle();
        auto* name =
            testing::QmlWindows::findItem(window->contentItem(), "launchApplicationRowName");
        return name != nullptr && name->property("text").toString() == "org.example.Mail";
    }));
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

}  // namespace
}  // namespace qivra::editor
