#include <gtest/gtest.h>

#include "editor/shortcuts/HotkeyConflicts.h"
#include "platform/sim/SimulatedKeyboardLayout.h"
#include "tests/editor/EditorWindowFixture.h"

namespace qivra::editor {
namespace {

constexpr HotkeyTrigger ctrlAltH{.keycode = 4, .modifiers = 0x180000};

// A shortcut named `name` on `hotkey`, limited to `contexts` when any.
EntityID addOnHotkey(DataStore& store, std::string name, HotkeyTrigger hotkey,
                     std::vector<EntityID> contexts = {}, bool active = true) {
    const EntityID id = store.nextShortcut();
    Shortcut shortcut{.id = id, .name = std::move(name), .isActive = active};
    for (const auto context : contexts)
        shortcut.contexts.push_back({context, true});
    store.shortcuts.push_back(shortcut);
    store.linkLauncher({store.nextLauncher(), hotkey}, id);
    return id;
}

const KeyCodeMap conflictKeys(std::make_shared<platform::SimulatedKeyboardLayout>());

TEST(HotkeyConflictsTest, NamesActiveShortcutsOnOneHotkeyWhoseContextsOverlap) {
    struct Case {
        const char* what;
        std::function<void(DataStore&)> build;
        std::vector<std::string> lines;
    };
    const EntityID mail{1}, browser{2};
    const Case cases[] = {
        {"two everywhere",
         [](DataStore& s) {
             addOnHotkey(s, "Say Hello", ctrlAltH);
             addOnHotkey(s, "Open Mail", ctrlAltH);
         },
         {"Ctrl+Alt+H starts \u201cSay Hello\u201d and \u201cOpen Mail\u201d."}},
        {"one everywhere, one in a context",
         [&](DataStore& s) {
             addOnHotkey(s, "Say Hello", ctrlAltH);
             addOnHotkey(s, "Open Mail", ctrlAltH, {mail});
         },
         {"Ctrl+Alt+H starts \u201cSay Hello\u201d and \u201cOpen Mail\u201d."}},
        {"the same context, three shortcuts",
         [&](DataStore& s) {
             addOnHotkey(s, "A", ctrlAltH, {mail});
             addOnHotkey(s, "B", ctrlAltH, {mail, browser});
             addOnHotkey(s, "C", ctrlAltH, {browser});
         },
         {"Ctrl+Alt+H starts \u201cA\u201d, \u201cB\u201d and \u201cC\u201d."}},
        {"different contexts",
         [&](DataStore& s) {
             addOnHotkey(s, "A", ctrlAltH, {mail});
             addOnHotkey(s, "B", ctrlAltH, {browser});
         },
         {}},
        {"one inactive",
         [](DataStore& s) {
             addOnHotkey(s, "A", ctrlAltH);
             addOnHotkey(s, "B", ctrlAltH, {}, false);
         },
         {}},
        {"other keys",
         [](DataStore& s) {
             addOnHotkey(s, "A", ctrlAltH);
             addOnHotkey(s, "B", {.keycode = 4, .modifiers = 0x100000});
         },
         {}},
    };
    for (const auto& c : cases) {
        DataStore store;
        c.build(store);
        EXPECT_EQ(hotkeyConflicts(store, conflictKeys), c.lines) << c.what;
    }
}

class HotkeyConflictTest : public testing::EditorWindowFixture {};

// Save & Activate names the clash while the preference is on, and not
// once it is off.
TEST_F(HotkeyConflictTest, SavingTwoShortcutsOnOneHotkeyShowsTheConflict) {
    DataStore store;
    addOnHotkey(store, "Say Hello", ctrlAltH);
    addOnHotkey(store, "Open Mail", ctrlAltH);
    auto& window = open(store);
    window.saveAndActivate();
    ASSERT_TRUE(window.alerts()->visible());
    EXPECT_EQ(window.alerts()->title(), "Hotkey Conflict");
    EXPECT_EQ(window.alerts()->message().toStdString(),
              "Ctrl+Alt+H starts \u201cSay Hello\u201d and \u201cOpen Mail\u201d.\nGive one of "
              "them another hotkey or another context.");
    window.alerts()->answer(0);

    engine->dataStore.edit(
        [](DataStore& edited) { edited.preferences->hotkeyConflictAlert = false; });
    window.saveAndActivate();
    EXPECT_FALSE(window.alerts()->visible());
}

}  // namespace
}  // namespace qivra::editor
