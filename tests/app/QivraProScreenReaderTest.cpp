#include <gtest/gtest.h>

#include "tests/app/EditorDesktop.h"

namespace qivra {
namespace {

// The editor worked by a screen reader alone: every control found by its
// name and worked by AT-SPI's Press, as Orca's activate key does, never by
// the pointer.
class QivraProScreenReaderTest : public testing::EditorDesktopFixture {
protected:
    // Presses the element named `name` once it shows enabled.
    void press(const std::string& name, std::optional<AtspiRole> role) {
        ASSERT_TRUE(testing::eventually(
            [&] {
                return screenReader.hasState(app->process().pid(), name, role, ATSPI_STATE_ENABLED);
            },
            20))
            << "no \"" << name << "\" enabled on the accessibility bus";
        ASSERT_TRUE(screenReader.press(app->process().pid(), name, role))
            << "\"" << name << "\" offers no press";
    }
    // Adds a menu on the Menus tab and presses its "Add a menu item", which
    // opens the menu of entries to choose from.
    void addAMenuAndPressAddAMenuItem() {
        press("Menus", ATSPI_ROLE_PAGE_TAB);
        press("Add menu", ATSPI_ROLE_PUSH_BUTTON);
        press("Add a menu item", ATSPI_ROLE_PUSH_BUTTON);
    }
    bool shows(const std::string& name, AtspiRole role) {
        return testing::eventually(
            [&] { return screenReader.centreOf(app->process().pid(), name, role).has_value(); },
            20);
    }
    bool gone(const std::string& name, AtspiRole role) {
        return testing::eventually(
            [&] { return !screenReader.centreOf(app->process().pid(), name, role); }, 20);
    }
};

// Each kind of the Add Command sheet, pressed, adds its command and opens
// its editor, as a click does; both sheets are named dialogs, and the
// window's search field is named.
TEST_F(QivraProScreenReaderTest, PressingAnAddCommandKindAddsItsCommand) {
    ASSERT_TRUE(bus.ready());
    setenv("QT_QUICK_BACKEND", "software", 1);
    DataStore store;
    store.shortcuts.push_back(Shortcut{.id = store.nextShortcut(), .name = "Greeting"});
    startWith(store);
    EXPECT_TRUE(shows("Search shortcuts, actions", ATSPI_ROLE_TEXT)) << "the search field's name";
    press("Greeting", ATSPI_ROLE_LIST_ITEM);
    // Each kind's title and the command it adds.
    const std::vector<std::pair<std::string, std::string>> kinds{
        {"Type Text", "KeyboardShortcut"},
        {"Shell Command", "CommandShortcut"},
        {"Qivra Control", "QivraShortcut"}};
    for (const auto& kind : kinds) {
        const std::string& title = kind.first;
        press("Add Command", ATSPI_ROLE_PUSH_BUTTON);
        ASSERT_TRUE(shows("Add Command", ATSPI_ROLE_DIALOG)) << "the sheet is a named dialog";
        press(title, ATSPI_ROLE_PUSH_BUTTON);
        ASSERT_TRUE(shows("Edit Command", ATSPI_ROLE_DIALOG)) << title << " opens its editor";
        DataStore document;
        EXPECT_TRUE(savedAs(document,
                            [&](const DataStore& saved) {
                                const auto greeting = saved.shortcut(EntityID(1));
                                if (!greeting || greeting->actions.empty()) return false;
                                const auto added = saved.action(greeting->actions.back().actionID);
                                return added && added->pluginClass == kind.second;
                            }))
            << title << " adds its command";
        press("Cancel", ATSPI_ROLE_PUSH_BUTTON);
        ASSERT_TRUE(gone("Edit Command", ATSPI_ROLE_DIALOG));
    }
}

// "Add a menu item", pressed, opens its menu; the entry chosen there
// arrives active and shows in the menu's tray icon at once.
TEST_F(QivraProScreenReaderTest, PressingAddAMenuItemAddsAnActiveEntry) {
    ASSERT_TRUE(bus.ready());
    setenv("QT_QUICK_BACKEND", "software", 1);
    startWith(DataStore{});
    ASSERT_NO_FATAL_FAILURE(addAMenuAndPressAddAMenuItem());
    ASSERT_TRUE(shows("Built-In Items", ATSPI_ROLE_MENU_ITEM)) << "the press opens the menu";
    press("Built-In Items", ATSPI_ROLE_MENU_ITEM);
    press("Preferences", ATSPI_ROLE_MENU_ITEM);
    DataStore document;
    ASSERT_TRUE(savedAs(document, [](const DataStore& saved) {
        return saved.menus.size() == 2 && saved.menus[1].items.size() == 1;
    })) << "the entry is added";
    look("screen-reader-menu-item");
    EXPECT_TRUE(document.menus[1].items[0].isActive);
    EXPECT_TRUE(screenReader.hasState(app->process().pid(), "Active: Preferences",
                                      ATSPI_ROLE_CHECK_BOX, ATSPI_STATE_CHECKED));
}

// Buttons that leave a screen reader's press to Qt Quick's buttons
// themselves (a tool button, menu items, a file's own button type, a check
// box), pressed, do what a click does: the entries are added, the
// selected one moves down and the check box turns the menu's name off.
TEST_F(QivraProScreenReaderTest, PressingAnyButtonWorksAsAClick) {
    ASSERT_TRUE(bus.ready());
    setenv("QT_QUICK_BACKEND", "software", 1);
    startWith(DataStore{});
    ASSERT_NO_FATAL_FAILURE(addAMenuAndPressAddAMenuItem());
    press("Built-In Items", ATSPI_ROLE_MENU_ITEM);
    press("Preferences", ATSPI_ROLE_MENU_ITEM);
    press("Add a menu item", ATSPI_ROLE_PUSH_BUTTON);
    press("Add Separator", ATSPI_ROLE_MENU_ITEM);
    DataStore document;
    ASSERT_TRUE(savedAs(document, [](const DataStore& saved) {
        return saved.menus.size() == 2 && saved.menus[1].items.size() == 2 &&
               saved.menus[1].items[1].itemType == MenuItemType::separator;
    })) << "each menu item pressed adds its entry";

    press("Preferences", ATSPI_ROLE_LIST_ITEM);
    press("Move down", ATSPI_ROLE_PUSH_BUTTON);
    EXPECT_TRUE(savedAs(document, [](const DataStore& saved) {
        return saved.menus.size() == 2 && saved.menus[1].items.size() == 2 &&
               saved.menus[1].items[0].itemType == MenuItemType::separator;
    })) << "the selected entry moves down";

    ASSERT_TRUE(document.menus[1].nameInBar);
    press("Show name", ATSPI_ROLE_CHECK_BOX);
    EXPECT_TRUE(savedAs(document, [](const DataStore& saved) {
        return saved.menus.size() == 2 && !saved.menus[1].nameInBar;
    })) << "the check box's toggle reaches the menu";
    EXPECT_FALSE(screenReader.hasState(app->process().pid(), "Show name", ATSPI_ROLE_CHECK_BOX,
                                       ATSPI_STATE_CHECKED));
}

}  // namespace
}  // namespace qivra
