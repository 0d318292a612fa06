#include <gtest/gtest.h>

#include <X11/keysym.h>
#include "tests/app/EditorDesktop.h"

namespace qivra {
namespace {

using testing::commandOption;
using testing::visibleWindowNamed;

// The stored key code of P.
constexpr std::int64_t keyP = 35;

// The editor's Palettes tab worked as a user works it (see
// EditorDesktopFixture).
class QivraProPaletteEditingTest : public testing::EditorDesktopFixture {
protected:
    std::optional<Palette> tools() const {
        for (const auto& palette : stored().palettes)
            if (palette.name == "Tools") return palette;
        return std::nullopt;
    }
    void showEditor() { ASSERT_TRUE(testing::activateWindow("--name '^Qivra Pro - Editor$'")); }
    // The palette's window once it shows, and gone once it hides.
    std::string shownPalette() {
        std::string window;
        EXPECT_TRUE(testing::eventually([&] {
            return !(window = visibleWindowNamed("Tools")).empty();
        })) << app->activityLog();
        return window;
    }
    bool paletteHidden() {
        return testing::eventually([] { return visibleWindowNamed("Tools").empty(); });
    }
};

// A user builds a palette whose one button types "Hello", calls it up over
// the text field with its hotkey and clicks the button; then picks its
// place on the screen from the top-right corner, and the next showing
// stands there.
TEST_F(QivraProPaletteEditingTest, AUserBuildsAPaletteCallsItUpWithItsHotkeyAndPlacesIt) {
    ASSERT_TRUE(bus.ready());
    // The product draws in software, as Xvfb has no GPU.
    setenv("QT_QUICK_BACKEND", "software", 1);
    startWith(DataStore{});
    click("Palettes", ATSPI_ROLE_PAGE_TAB);
    click("Add palette", ATSPI_ROLE_PUSH_BUTTON);
    click("Palette name", ATSPI_ROLE_TEXT);
    ASSERT_TRUE(testing::eventually([&] {
        return screenReader.hasState(app->process().pid(), "Palette name", ATSPI_ROLE_TEXT,
                                     ATSPI_STATE_FOCUSED);
    })) << "the name field takes the keys";
    user.chord({XK_Control_L, XK_a});
    user.type("Tools");
    click("Add a command to this palette", ATSPI_ROLE_PUSH_BUTTON);
    click("Keyboard", ATSPI_ROLE_MENU_ITEM);
    click("Type Text", ATSPI_ROLE_MENU_ITEM);
    // The menu is gone (a click while it closes would close it again).
    ASSERT_TRUE(testing::eventually([&] {
        return !screenReader.centreOf(app->process().pid(), "Type Text", ATSPI_ROLE_MENU_ITEM);
    }));
    // A double-click on the new button's row opens its command.
    const auto row =
        screenReader.settledCentreOf(app->process().pid(), "Type Text", ATSPI_ROLE_LIST_ITEM);
    ASSERT_TRUE(row) << "the button's row";
    // One click selects the row: once it reads as selected, the closing menu
    // no longer takes the clicks, and the double-click reaches the row whole.
    user.click(row->x, row->y);
    ASSERT_TRUE(testing::eventually([&] {
        return screenReader.hasState(app->process().pid(), "Type Text", ATSPI_ROLE_LIST_ITEM,
                                     ATSPI_STATE_SELECTED);
    })) << "the row is selected";
    user.click(row->x, row->y);
    user.click(row->x, row->y);
    look("palette-editing-double-click");
    typeInto("Text to type", "Hello");
    click("OK");
    click("Add a launcher", ATSPI_ROLE_PUSH_BUTTON);
    click("Keyboard Hotkey…", ATSPI_ROLE_MENU_ITEM);
    click("Record", ATSPI_ROLE_PUSH_BUTTON);
    ASSERT_TRUE(testing::eventually([&] {
        return screenReader.centreOf(app->process().pid(), "Stop", ATSPI_ROLE_PUSH_BUTTON);
    })) << "recording";
    user.chord({XK_Control_L, XK_Alt_L, XK_p});
    ASSERT_TRUE(testing::eventually([&] { return recorderText() == "Hotkey: Ctrl+Alt+P"; }))
        << recorderText();
    click("Add", ATSPI_ROLE_PUSH_BUTTON);
    saveAndActivate();

    DataStore document;
    ASSERT_TRUE(savedAs(document, [&](const DataStore& store) {
        for (const auto& palette : store.palettes)
            if (palette.name == "Tools")
                return palette.items.size() == 1 && palette.launchers.size() == 1 &&
                       store.action(palette.items[0].params.id).has_value() &&
                       store.action(palette.items[0].params.id)->data.count("text");
        return false;
    })) << app->activityLog();
    const Palette saved = *tools();
    EXPECT_TRUE(saved.items[0].isActive);
    ASSERT_EQ(saved.items[0].params.kind, PaletteItemParams::Case::actionRef);
    const auto typing = document.action(saved.items[0].params.id);
    EXPECT_EQ(typing->pluginClass, "KeyboardShortcut");
    EXPECT_EQ(typing->data.at("subAction"), AnyCodable("typeText"));
    EXPECT_EQ(typing->data.at("text"), AnyCodable("Hello"));
    EXPECT_TRUE(saved.launchers[0].isActive);
    const auto launcher = document.launcher(saved.launchers[0].launcherID);
    ASSERT_TRUE(launcher);
    EXPECT_EQ(launcher->trigger,
              TriggerType(HotkeyTrigger{.keycode = keyP, .modifiers = commandOption}));

    // Over the field the hotkey shows the palette (a palette active
    // everywhere shows from the start: the hotkey hides it first); its
    // button types.
    focusField();
    if (!visibleWindowNamed("Tools").empty()) {
        user.chord({XK_Control_L, XK_Alt_L, XK_p});
        ASSERT_TRUE(paletteHidden()) << "the hotkey hides a shown palette";
    }
    user.chord({XK_Control_L, XK_Alt_L, XK_p});
    const std::string palette = shownPalette();
    ASSERT_FALSE(palette.empty());
    // Reduced to its title while the pointer is outside: the pointer on
    // the title opens it out, then its button takes the click.
    const auto title = testing::windowGeometry(palette);
    user.move(title.at("X") + 16, title.at("Y") + 8);
    std::map<std::string, int> at;
    ASSERT_TRUE(testing::eventually([&] {
        at = testing::windowGeometry(palette);
        return at.at("HEIGHT") > title.at("HEIGHT");
    })) << "the palette opens out under the pointer";
    user.click(at.at("X") + 16, at.at("Y") + 22 + 16);
    EXPECT_EQ(desktop.textOnce("Hello"), "Hello") << app->activityLog();
    user.chord({XK_Control_L, XK_Alt_L, XK_p});
    ASSERT_TRUE(paletteHidden());

    // 300 from the right and 200 from the top, measured from the top-right.
    showEditor();
    click("Location origin", ATSPI_ROLE_COMBO_BOX);
    click("Top/Right of Screen");
    ASSERT_TRUE(testing::eventually([&] {
        const auto now = tools();
        return now && now->locationOrigin == OriginType::topRight;
    })) << "the origin is stored";
    click("Click anywhere on screen to set location", ATSPI_ROLE_PUSH_BUTTON);
    ASSERT_TRUE(testing::eventually([] {
        return !visibleWindowNamed("Click anywhere on screen to set location").empty();
    })) << "the picker covers the screen";
    look("palette-editing-picker");
    std::istringstream display(testing::commandOutput("xdotool getdisplaygeometry"));
    int width = 0, height = 0;
    display >> width >> height;
    ASSERT_GT(width, 300);
    user.click(width - 300, 200);
    EXPECT_TRUE(testing::eventually([] {
        return visibleWindowNamed("Click anywhere on screen to set location").empty();
    })) << "the click closes the picker";
    ASSERT_TRUE(testing::eventually(
        [&] {
            const auto now = tools();
            return now && now->location == "300,200";
        },
        20))
        << tools().value_or(Palette{}).location.value_or("(none)");

    // The engine redraws its palettes after the edit: the next showing is
    // that one, or the hotkey's.
    focusField();
    if (visibleWindowNamed("Tools").empty()) user.chord({XK_Control_L, XK_Alt_L, XK_p});
    const std::string placed = shownPalette();
    ASSERT_FALSE(placed.empty());
    look("palette-editing-placed");
    const auto frame = testing::windowGeometry(placed);
    EXPECT_EQ(frame.at("X") + frame.at("WIDTH"), width - 300);
    EXPECT_EQ(frame.at("Y"), 200);
}

}  // namespace
}  // namespace qivra
