#include <gtest/gtest.h>

#include <functional>

#include "tests/editor/EditorWindowFixture.h"

namespace qivra::editor {
namespace {

// Two shortcuts: "Greet" with a command of its own, one it shares with
// "Other", a hotkey and a context; "Other" also runs a command a palette
// shows. A menu shows a command no shortcut runs.
struct UndoStore {
    DataStore store;
    EntityID greet, other, own, shared, onPalette, onMenu, context, menu, palette;

    UndoStore() {
        greet = store.nextShortcut();
        store.shortcuts.push_back(Shortcut{.id = greet, .name = "Greet"});
        other = store.nextShortcut();
        store.shortcuts.push_back(Shortcut{.id = other, .name = "Other"});
        own = link("Own", greet);
        shared = link("Shared", greet);
        store.shortcuts[1].actions.push_back({.actionID = shared});
        onPalette = link("On Palette", other);
        store.linkLauncher(
            {store.nextLauncher(), HotkeyTrigger{.keycode = 4, .modifiers = 0x180000}}, greet);
        context = store.nextContext();
        store.linkContext(Context{.id = context, .name = "Mail"}, greet);
        onMenu = store.nextAction();
        store.actions.push_back({onMenu, "On Menu", "KeyboardShortcut", {}});
        QVMenu tools = store.makeMenu(
            "Tools", {MenuItem{MenuItemType::action, true, MenuItemParams::actionRef(onMenu)}});
        menu = tools.id;
        store.menus.push_back(tools);
        Palette buttons = store.makePalette(
            "Buttons",
            {PaletteItem{
                PaletteItemType::action, true, {PaletteItemParams::Case::actionRef, onPalette}}});
        palette = buttons.id;
        store.palettes.push_back(buttons);
    }
    EntityID link(std::string name, EntityID shortcut) {
        const EntityID id = store.nextAction();
        store.linkAction({id, std::move(name), "KeyboardShortcut", {}}, shortcut);
        return id;
    }
};

std::vector<EntityID> actionIDs(const DataStore& store) {
    std::vector<EntityID> ids;
    for (const auto& action : store.actions)
        ids.push_back(action.id);
    return ids;
}

class DeletionUndoTest : public testing::EditorWindowFixture {
protected:
    std::string document() const { return engine->dataStore->encodeDocument(); }
};

// Each of the editor's deletions is undone whole, in the store and in the
// saved file, and Undo has nothing more to take back after it.
TEST_F(DeletionUndoTest, EveryDeletionIsUndoneWhole) {
    const UndoStore fixture;
    struct Case {
        const char* what;
        std::function<void(EditorViewModel&)> remove;
    };
    const Case cases[] = {
        {"shortcut",
         [&](EditorViewModel& window) {
             window.shortcutList()->select(fixture.greet.rawValue);
             window.shortcutList()->deleteSelected();
         }},
        {"command",
         [&](EditorViewModel& window) {
             window.shortcutList()->select(fixture.greet.rawValue);
             window.shortcutDetail()->removeCommand(0);
         }},
        {"launcher",
         [&](EditorViewModel& window) {
             window.shortcutList()->select(fixture.greet.rawValue);
             window.shortcutDetail()->removeLauncher(0);
         }},
        {"shortcut's context",
         [&](EditorViewModel& window) {
             window.shortcutList()->select(fixture.greet.rawValue);
             window.shortcutDetail()->removeContext(0);
         }},
        {"context", [&](EditorViewModel& window) { window.deleteContext(fixture.context); }},
        {"menu",
         [&](EditorViewModel& window) {
             window.setTab(MainTab::menus);
             window.menuList()->select(fixture.menu.rawValue);
             window.menuList()->deleteSelected();
         }},
        {"palette",
         [&](EditorViewModel& window) {
             window.setTab(MainTab::palettes);
             window.paletteList()->select(fixture.palette.rawValue);
             window.paletteList()->deletePalette();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& window = open(fixture.store);
        const std::string original = document();
        EXPECT_FALSE(window.canUndo());
        c.remove(window);
        loop.runUntilIdle();
        ASSERT_NE(document(), original) << "nothing was deleted";
        EXPECT_TRUE(window.canUndo());
        window.undo();
        loop.runUntilIdle();
        EXPECT_EQ(document(), original);
        EXPECT_EQ(storedStore().encodeDocument(), original);
        EXPECT_FALSE(window.canUndo());
        view.reset();
        engine->stop();
    }
}

// A deleted shortcut takes the commands only it ran: the saved file holds
// none that nothing uses, while shared ones, a palette's and a menu's stay.
// Undo brings it back with them, and keeps what was edited since.
TEST_F(DeletionUndoTest, ADeletedShortcutLeavesNoCommandBehindAndComesBackWithThem) {
    const UndoStore fixture;
    auto& window = open(fixture.store);
    window.shortcutList()->select(fixture.greet.rawValue);
    window.shortcutList()->deleteSelected();
    loop.runUntilIdle();
    const std::vector<EntityID> kept = {fixture.shared, fixture.onPalette, fixture.onMenu};
    EXPECT_EQ(actionIDs(*engine->dataStore), kept);
    EXPECT_EQ(actionIDs(storedStore()), kept);

    engine->dataStore.edit([](DataStore& store) { store.shortcuts[0].name = "Renamed"; });
    engine->noteDataStoreEdited();
    window.undo();
    loop.runUntilIdle();
    const DataStore& store = *engine->dataStore;
    ASSERT_EQ(store.shortcuts.size(), 2u);
    EXPECT_EQ(store.shortcuts[0].name, "Greet") << "back in its place";
    EXPECT_EQ(store.shortcuts[1].name, "Renamed") << "the later edit stays";
    EXPECT_EQ(actionIDs(store), actionIDs(fixture.store));
    EXPECT_EQ(storedStore().shortcuts.size(), 2u);
}

// Undo takes back deletions newest first, until Save & Activate.
TEST_F(DeletionUndoTest, UndoGoesBackNewestFirstUntilTheNextSave) {
    const UndoStore fixture;
    auto& window = open(fixture.store);
    window.deleteContext(fixture.context);
    window.shortcutList()->select(fixture.other.rawValue);
    window.shortcutList()->deleteSelected();
    loop.runUntilIdle();
    window.undo();
    EXPECT_TRUE(engine->dataStore->shortcut(fixture.other));
    EXPECT_FALSE(engine->dataStore->context(fixture.context));
    EXPECT_TRUE(window.canUndo());
    window.undo();
    EXPECT_TRUE(engine->dataStore->context(fixture.context));
    EXPECT_FALSE(window.canUndo());

    window.deleteContext(fixture.context);
    EXPECT_TRUE(window.canUndo());
    window.saveAndActivate();
    loop.runUntilIdle();
    EXPECT_FALSE(window.canUndo());
    window.undo();
    EXPECT_FALSE(engine->dataStore->context(fixture.context)) << "saved deletions stay";
}

}  // namespace
}  // namespace qivra::editor
