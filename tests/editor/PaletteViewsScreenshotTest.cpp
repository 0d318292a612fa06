#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPainter>
#include <QQuickWindow>
#include <QScreen>

#include "editor/shell/EditorWindowHost.h"
#include "tests/editor/EditorWindowMenus.h"

namespace qivra::editor {
namespace {

// "Everything": buttons of both kinds (one inactive, two on records that
// are gone), a context that exists and one that is gone, and four launcher
// kinds; and the empty "Notes".
DataStore palettesFixtureStore() {
    DataStore store;
    const EntityID mail = store.nextShortcut();
    store.shortcuts.push_back(Shortcut{.id = mail, .name = "Open Mail"});
    const EntityID greet = store.nextAction();
    store.actions.push_back({greet, "Say Hello", "MessageShortcut"});
    const EntityID work = store.nextContext();
    store.contexts.push_back(Context{.id = work, .name = "Work"});
    const auto launcher = [&](TriggerType trigger) {
        const EntityID id = store.nextLauncher();
        store.launchers.push_back({id, std::move(trigger)});
        return LauncherReference{id, true};
    };
    using Case = PaletteItemParams::Case;
    Palette palette = store.makePalette(
        "Everything", {{PaletteItemType::shortcut, true, {Case::shortcutRef, mail}},
                       {PaletteItemType::action, true, {Case::actionRef, greet}},
                       {PaletteItemType::shortcut, false, {Case::shortcutRef, mail}},
                       {PaletteItemType::shortcut, true, {Case::shortcutRef, EntityID(40)}},
                       {PaletteItemType::action, true, {Case::actionRef, EntityID(41)}}});
    palette.contexts = {{work, true}, {EntityID(77), false}};
    palette.launchers = {launcher(HotkeyTrigger{.keycode = 35, .modifiers = 0x180000}),
                         launcher(DateTrigger{}), launcher(SystemEventType::wake),
                         launcher(NetworkTriggerType::lost)};
    palette.location = "300,200";
    store.palettes.push_back(palette);
    store.palettes.push_back(store.makePalette("Notes", {}));
    return store;
}

class PaletteViewsScreenshotTest : public testing::EditorWindowMenusFixture {
protected:
    PaletteDetailViewModel& show(const std::string& name) {
        for (const auto& palette : engine->dataStore->palettes)
            if (palette.name == name) host->viewModel()->paletteList()->select(palette.id.rawValue);
        settle();
        return *host->viewModel()->paletteDetail();
    }
    // The picker's window once it shows.
    static QQuickWindow* picker() {
        for (QWindow* window : QGuiApplication::topLevelWindows())
            if (window->title() == "Click anywhere on screen to set location" &&
                window->isVisible())
                return qobject_cast<QQuickWindow*>(window);
        return nullptr;
    }
};

TEST_F(PaletteViewsScreenshotTest, ThePalettesTabItsEditorMenusSheetAndPicker) {
    auto& window = openWindow(palettesFixtureStore());
    host->viewModel()->setSelectedTab(static_cast<int>(MainTab::palettes));
    settle();
    EXPECT_EQ(window.size(), QSize(1100, 700));
    auto& detail = show("Everything");
    EXPECT_EQ(detail.items().size(), 5);
    EXPECT_EQ(detail.launchers().size(), 4);
    testing::QmlWindows::screenshot(window, "palettes-every-row");

    press("addPaletteButton");
    EXPECT_EQ(detail.name(), "New Palette");
    testing::QmlWindows::screenshot(window, "palettes-new-palette");
    show("Everything");

    press("addPaletteItemButton");
    openSubmenu("Speech");
    waitShown("Start Listening");
    testing::QmlWindows::screenshot(window, "palettes-catalogue-speech");
    choose("Start Listening");
    EXPECT_EQ(detail.items().size(), 6) << "the entry made its command";

    press("addPaletteLauncherButton");
    openSubmenu("System Events");
    waitShown("Before Shutdown");
    testing::QmlWindows::screenshot(window, "palettes-launcher-menu");
    choose("Before Shutdown");
    EXPECT_EQ(detail.launchers().size(), 5);

    detail.addLauncherEntry(-1);
    settle();
    testing::QmlWindows::screenshot(window, "palettes-hotkey-sheet");
    detail.hotkeySheetModel()->cancel();
    settle();

    press("pickLocationButton");
    QQuickWindow* shown = nullptr;
    for (int turn = 0; turn < 500 && !(shown = picker()); ++turn)
        QTest::qWait(5);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->size(), window.screen()->size()) << "the picker covers the screen";
    EXPECT_EQ(shown->color().rgb(), qRgb(0, 0, 0)) << "black";
    EXPECT_NEAR(shown->color().alphaF(), 0.15, 0.005) << "at 15 %";
    // Laid over the editor as a compositor lays a translucent window (the
    // offscreen platform keeps no alpha in a window's grab).
    QImage desktop(shown->size(), QImage::Format_ARGB32_Premultiplied);
    desktop.fill(Qt::gray);
    QPainter painter(&desktop);
    painter.drawImage(window.position() - shown->position(), window.grabWindow());
    painter.fillRect(desktop.rect(), shown->color());
    painter.end();
    testing::QmlWindows::save(desktop, "palettes-location-picker");
    detail.closeLocationPicker();
    settle();
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

}  // namespace
}  // namespace qivra::editor
