#include <gtest/gtest.h>

#include <sstream>

#include "tests/app/EditorDesktop.h"

namespace qivra {
namespace {

using testing::visibleWindowNamed;

// The managed windows from the bottom of the stack to its top, as the
// window manager lists them.
std::vector<long> stackingOrder() {
    std::string list = testing::commandOutput("xprop -root _NET_CLIENT_LIST_STACKING");
    std::replace(list.begin(), list.end(), ',', ' ');
    std::istringstream words(list.substr(list.find('#') + 1));
    std::vector<long> windows;
    for (std::string word; words >> word;)
        windows.push_back(std::stol(word, nullptr, 16));
    return windows;
}
// Whether `window` (as xdotool names it) lies above `other` in the stack.
bool stackedAbove(const std::string& window, const std::string& other) {
    const auto order = stackingOrder();
    const auto at = [&](const std::string& id) {
        return std::find(order.begin(), order.end(), std::stol(id)) - order.begin();
    };
    return at(window) > at(other);
}

// A palette at the screen's top left with one button of each kind (a
// shortcut, a command and a Qivra control), shown everywhere, reduced to
// its title while the pointer is away; the editor is open, as a user
// leaves it while trying the palette.
class QivraProPaletteButtonsTest : public testing::EditorDesktopFixture {
protected:
    static DataStore paletteStore() {
        DataStore store;
        const EntityID greeting = store.nextShortcut();
        store.shortcuts.push_back(Shortcut{.id = greeting, .name = "Greeting"});
        store.linkAction({store.nextAction(), "Greet", "KeyboardShortcut", {{"text", "hi "}}},
                         greeting);
        const EntityID typing = store.nextAction();
        store.actions.push_back({typing, "Sign", "KeyboardShortcut", {{"text", "bye"}}});
        const EntityID preferences = store.nextAction();
        store.actions.push_back(
            {preferences, "Open Preferences", "QivraShortcut", {{"subAction", "openPreferences"}}});
        Palette palette;
        palette.id = store.nextPalette();
        palette.name = "Tools";
        palette.locationOrigin = OriginType::topLeft;
        palette.location = "40,30";
        palette.items = {
            {PaletteItemType::shortcut, true, {PaletteItemParams::Case::shortcutRef, greeting}},
            {PaletteItemType::action, true, {PaletteItemParams::Case::actionRef, typing}},
            {PaletteItemType::action, true, {PaletteItemParams::Case::actionRef, preferences}}};
        store.palettes = {palette};
        return store;
    }
    // The pointer rests on the palette's button named `name` (found as a
    // screen reader names it) until its tip shows, then clicks it.
    void clickButton(const std::string& name) {
        // Reduced to its title strip (22 high) while the pointer is away:
        // the pointer on the title opens it out.
        const std::string palette = visibleWindowNamed("Tools");
        const auto title = testing::windowGeometry(palette);
        user.move(title.at("X") + 16, title.at("Y") + 8);
        ASSERT_TRUE(testing::eventually([&] {
            return testing::windowGeometry(palette).at("HEIGHT") > 23;
        })) << "the palette opens out under the pointer";
        const auto button =
            screenReader.settledCentreOf(app->process().pid(), name, ATSPI_ROLE_PUSH_BUTTON);
        ASSERT_TRUE(button) << "the palette names its button \"" << name << "\"";
        user.move(button->x, button->y);
        ASSERT_TRUE(testing::eventually([&] { return !visibleWindowNamed(name).empty(); }))
            << "the tip names \"" << name << "\"";
        look("palette-buttons-tip");
        user.click(button->x, button->y);
    }
};

// Each button runs its item when clicked after its tip showed (the tip
// once lay over the buttons inside the palette's window and took the
// click); the palette keeps its corner of the screen when the editor moves
// and steps behind the editor while the editor is active.
TEST_F(QivraProPaletteButtonsTest, EachKindOfButtonRunsItsItemUnderThePointer) {
    ASSERT_TRUE(bus.ready());
    setenv("QT_QUICK_BACKEND", "software", 1);
    startWith(paletteStore());
    std::string editor, palette;
    ASSERT_TRUE(testing::eventually(
        [&] { return !(editor = visibleWindowNamed("Qivra Pro - Editor")).empty(); }));
    ASSERT_TRUE(testing::eventually([&] {
        return !(palette = visibleWindowNamed("Tools")).empty();
    })) << app->activityLog();
    const auto placed = testing::windowGeometry(palette);
    EXPECT_EQ(placed.at("X"), 40);
    EXPECT_EQ(placed.at("Y"), 30);
    ASSERT_TRUE(testing::activateWindow("--name '^Qivra Pro - Editor$'"));
    EXPECT_TRUE(testing::eventually([&] { return stackedAbove(editor, palette); }))
        << "the active editor's menus are never under the palette";

    ASSERT_EQ(std::system(("xdotool windowmove --sync " + editor + " 300 200").c_str()), 0);
    ASSERT_TRUE(
        testing::eventually([&] { return testing::windowGeometry(editor).at("X") >= 300; }));
    EXPECT_EQ(testing::windowGeometry(palette), placed) << "the palette keeps its corner";

    focusField();
    EXPECT_TRUE(testing::eventually([&] { return stackedAbove(palette, editor); }))
        << "with another application in front the palette floats again";
    look("palette-buttons");
    clickButton("Greeting");
    EXPECT_EQ(desktop.textOnce("hi "), "hi ") << app->activityLog();
    EXPECT_TRUE(testing::eventually([&] { return app->logged("Triggered manually", "Greeting"); }));
    clickButton("Sign");
    EXPECT_EQ(desktop.textOnce("hi bye"), "hi bye") << app->activityLog();
    EXPECT_TRUE(testing::eventually([&] { return app->logged("Menu action: success", "Sign"); }));
    clickButton("Open Preferences");
    EXPECT_TRUE(testing::eventually([] { return !visibleWindowNamed("Preferences").empty(); }))
        << app->activityLog();
    EXPECT_TRUE(app->logged("Menu action: success", "Open Preferences")) << app->activityLog();
}

// A click on the title gives the palette the keys while the text field
// keeps the focus: the ring starts on the first button, Right moves it to
// the second, Return runs that item into the field and gives the keys
// back; clicked again, the title takes them until Escape, and what was
// typed meanwhile went to the palette, not to the field.
TEST_F(QivraProPaletteButtonsTest, ThePaletteIsWorkedByKeysOnceItsTitleIsPressed) {
    ASSERT_TRUE(bus.ready());
    setenv("QT_QUICK_BACKEND", "software", 1);
    startWith(paletteStore());
    std::string palette;
    ASSERT_TRUE(testing::eventually([&] {
        return !(palette = visibleWindowNamed("Tools")).empty();
    })) << app->activityLog();
    focusField();
    const pid_t pid = app->process().pid();
    const auto ring = [&](const std::string& name) {
        return screenReader.hasState(pid, name, ATSPI_ROLE_PUSH_BUTTON, ATSPI_STATE_FOCUSED);
    };
    // The ring shows once the palette holds the keyboard, which the test's
    // own grab then finds taken.
    const auto clickTitle = [&] {
        const auto title = testing::windowGeometry(palette);
        user.move(title.at("X") + 16, title.at("Y") + 8);
        ASSERT_TRUE(testing::eventually([&] {
            return testing::windowGeometry(palette).at("HEIGHT") > 23;
        })) << "the palette opens out under the pointer";
        user.click(title.at("X") + 16, title.at("Y") + 8);
        ASSERT_TRUE(testing::eventually([&] { return ring("Greeting"); }))
            << "the click on the title rings the first button";
        ASSERT_TRUE(user.keyboardGrabbedElsewhere()) << "the palette holds the keyboard";
    };

    clickTitle();
    look("palette-keys");
    user.type("x");
    user.chord({XK_Right});
    EXPECT_TRUE(testing::eventually([&] { return ring("Sign") && !ring("Greeting"); }));
    user.chord({XK_Return});
    EXPECT_EQ(desktop.textOnce("bye"), "bye") << app->activityLog();
    EXPECT_TRUE(testing::eventually([&] { return app->logged("Menu action: success", "Sign"); }));
    EXPECT_FALSE(ring("Sign")) << "running the item gave the keys back";
    EXPECT_FALSE(user.keyboardGrabbedElsewhere());

    clickTitle();
    user.type("y");
    user.chord({XK_Escape});
    ASSERT_TRUE(testing::eventually([&] { return !ring("Greeting"); }));
    EXPECT_FALSE(user.keyboardGrabbedElsewhere()) << "Escape gave the keys back";
    user.type("z");
    EXPECT_EQ(desktop.textOnce("byez"), "byez") << "the field has the keys again";
    EXPECT_EQ(app->timesLogged("Triggered manually"), 0) << "Escape ran nothing";
}

}  // namespace
}  // namespace qivra
