#include "engine/sharing/ImportOverlap.h"

#include <gtest/gtest.h>

#include "engine/sharing/ImportExport.h"
#include "models/json/Iso8601.h"
#include "tests/engine/sharing/SharingTestSupport.h"

namespace qivra {
namespace {

using namespace qivra::testing;

const Date exportDay = *parseIso8601("2025-03-01T09:30:00Z");

// "Greeting" types "hi" on Ctrl+Alt+H (Command+Option+H) in the editor
// context; the "Tools" menu names it.
DataStore greetingStore() {
    DataStore store;
    store.actions = {command(1, "Type hi")};
    store.actions[0].data = {{"text", "hi"}};
    HotkeyTrigger hotkey;
    hotkey.keycode = 4;
    hotkey.modifiers = 0x180000;
    store.launchers = {{1, hotkey, std::nullopt}};
    store.contexts = {context(1, "Editor")};
    store.shortcuts = {shortcut(1, "Greeting", {1}, {1}, {1})};
    QVMenu tools{EntityID(1), "Tools"};
    tools.items = {{MenuItemType::shortcut, true, MenuItemParams::shortcutRef(1)}};
    store.menus = {tools};
    store.nextActionID = store.nextLauncherID = store.nextContextID = 2;
    store.nextShortcutID = store.nextMenuID = 2;
    return store;
}

// Every menu item names a shortcut the store holds.
void expectMenusResolve(const DataStore& store) {
    for (const auto& menu : store.menus)
        for (const auto& item : menu.items)
            EXPECT_TRUE(store.shortcut(item.params.id)) << menu.name;
}

// The same bundle imported twice: Skip leaves one copy of the shortcut and
// what it uses, Replace one copy (the bundle's, which the store's menus
// now name), Keep Both two.
TEST(ImportOverlap, ASecondImportSkipsReplacesOrKeepsTheShortcutsAlreadyHere) {
    const std::string bundle = ImportExport::exportAll(greetingStore(), exportDay);
    const struct {
        DuplicateShortcuts choice;
        std::size_t shortcuts, actions, launchers, contexts;
        const char* summary;
    } cases[] = {
        {DuplicateShortcuts::skip, 1, 1, 1, 1, "Imported 1 menu (1 already here, skipped)"},
        {DuplicateShortcuts::replace, 1, 1, 1, 1,
         "Imported 1 shortcut, 1 action, 1 trigger, 1 context, 1 menu (1 replaced)"},
        {DuplicateShortcuts::keepBoth, 2, 2, 2, 2,
         "Imported 1 shortcut, 1 action, 1 trigger, 1 context, 1 menu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.choice));
        DataStore store;
        ImportExport::importBundle(bundle, store, true, exportDay, c.choice);
        ASSERT_EQ(store.shortcuts.size(), 1u);
        const EntityID first = store.shortcuts[0].id;
        const auto report = ImportExport::importBundle(bundle, store, true, exportDay, c.choice);
        EXPECT_EQ(report.summary(), c.summary);
        EXPECT_EQ(store.shortcuts.size(), c.shortcuts);
        EXPECT_EQ(store.actions.size(), c.actions);
        EXPECT_EQ(store.launchers.size(), c.launchers);
        EXPECT_EQ(store.contexts.size(), c.contexts);
        ASSERT_EQ(store.menus.size(), 2u);
        expectMenusResolve(store);
        if (c.choice == DuplicateShortcuts::replace)
            EXPECT_NE(store.shortcuts[0].id, first) << "the bundle's copy stays";
        else
            EXPECT_EQ(store.shortcuts[0].id, first);
        for (const auto& shortcut : store.shortcuts) {
            ASSERT_EQ(shortcut.actions.size(), 1u);
            EXPECT_TRUE(store.action(shortcut.actions[0].actionID));
        }
    }
}

// Already here means the same name (case and blanks aside) running the
// same commands; a shortcut that differs and takes a hotkey in use is
// named with the one that has it.
TEST(ImportOverlap, FindsShortcutsAlreadyHereAndNamesHotkeyClashes) {
    const DataStore store = greetingStore();
    DataStore incoming = greetingStore();
    incoming.shortcuts[0].name = "  greeting ";
    auto overlap = ImportOverlap::of(ExportBundle::of(incoming, exportDay), store);
    ASSERT_EQ(overlap.duplicates.size(), 1u);
    EXPECT_EQ(overlap.duplicates[0].existing, EntityID(1));
    EXPECT_TRUE(overlap.hotkeyClashes.empty()) << "a shortcut already here clashes with nothing";

    incoming.actions[0].data = {{"text", "hello"}};
    incoming.shortcuts[0].name = "Hello";
    // The Option flag carried above the key code's low 16 bits, as stored
    // hotkeys may have it.
    auto& hotkey = std::get<HotkeyTrigger>(incoming.launchers[0].trigger);
    hotkey.keycode = 4 | 0x80000;
    hotkey.modifiers = 0x100000;
    overlap = ImportOverlap::of(ExportBundle::of(incoming, exportDay), store);
    EXPECT_TRUE(overlap.duplicates.empty());
    ASSERT_EQ(overlap.hotkeyClashes.size(), 1u);
    EXPECT_EQ(overlap.hotkeyClashes[0].incoming, "Hello");
    EXPECT_EQ(overlap.hotkeyClashes[0].existing, "Greeting");

    hotkey.keycode = 5;
    EXPECT_TRUE(
        ImportOverlap::of(ExportBundle::of(incoming, exportDay), store).hotkeyClashes.empty());
}

}  // namespace
}  // namespace qivra
