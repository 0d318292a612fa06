#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include <X11/keysym.h>
#include "tests/app/EditorDesktop.h"
#include "tests/support/TestTree.h"
#include "tests/support/TrayDesktop.h"

namespace qivra {
namespace {

using testing::commandOption;
using testing::keyJ;
using testing::keyK;

// The editor's shortcut tab worked as a user works it (see
// EditorDesktopFixture).
class QivraProShortcutEditingTest : public testing::EditorDesktopFixture {
protected:
    // A new shortcut typing "Hello", its hotkey sheet open with Ctrl+Alt+K
    // recorded.
    void recordHelloOnCtrlAltK() {
        click("New Shortcut");
        click("Add Command");
        // The sheet's search field has the focus: the user narrows the kinds.
        ASSERT_TRUE(testing::eventually([&] {
            return screenReader.hasState(app->process().pid(), "Search commands", ATSPI_ROLE_TEXT,
                                         ATSPI_STATE_FOCUSED);
        }));
        user.type("type");
        click("Type Text", ATSPI_ROLE_PUSH_BUTTON);
        typeInto("Text to type", "Hello");
        look("shortcut-editing-typed");
        click("OK");
        click("Add Launcher");
        click("Hotkey…");
        record();
        user.chord({XK_Control_L, XK_Alt_L, XK_k});
        ASSERT_TRUE(testing::eventually([&] { return recorderText() == "Hotkey: Ctrl+Alt+K"; }))
            << recorderText();
    }
    int triggered() const { return app->timesLogged("Triggered"); }
};

TEST_F(QivraProShortcutEditingTest, RecordingAHotkeyInUseNeitherRunsItNorFreezesTheKeyboard) {
    ASSERT_TRUE(bus.ready());
    // Ctrl+Alt+J types a mark: its run is ordered after any run of a
    // Ctrl+Alt+K pressed before it, both in the activity log (the engine
    // logs runs as it matches the keys, in their order) and in the field
    // (one shortcut runs at a time, in order).
    DataStore store =
        testing::typingStore({.keycode = keyK, .modifiers = commandOption}, "Hi", false);
    const auto greetings = [&] { return app->timesLogged("Triggered", "Greeting"); };
    testing::addShortcut(store, "Mark", "Mark", {.keycode = keyJ, .modifiers = commandOption},
                         "KeyboardShortcut", {{"text", "#"}, {"usePaste", false}});
    startWith(store);
    ASSERT_TRUE(testing::eventually(
        [&] {
            return screenReader.centreOf(app->process().pid(), "Greeting", std::nullopt)
                .has_value();
        },
        20));
    focusField();
    user.chord({XK_Control_L, XK_Alt_L, XK_k});
    ASSERT_EQ(desktop.textOnce("Hi"), "Hi");
    ASSERT_TRUE(testing::eventually([&] { return greetings() == 1; }));

    click("Greeting");
    click("Add Launcher");
    click("Hotkey…");
    record();
    user.chord({XK_Control_L, XK_Alt_L, XK_k});
    EXPECT_TRUE(testing::eventually([&] { return recorderText() == "Hotkey: Ctrl+Alt+K"; }))
        << recorderText();

    click("Cancel");
    ASSERT_TRUE(testing::eventually([&] { return recorderText().empty(); })) << "the sheet closed";
    focusField();
    user.chord({XK_Control_L, XK_Alt_L, XK_j});
    EXPECT_EQ(desktop.textOnce("Hi#"), "Hi#") << "nothing else reached the field";
    ASSERT_TRUE(testing::eventually([&] { return app->timesLogged("Triggered", "Mark") == 1; }))
        << app->activityLog();
    EXPECT_EQ(greetings(), 1) << "the recorded press ran nothing";

    user.chord({XK_Control_L, XK_Alt_L, XK_k});
    EXPECT_EQ(desktop.textOnce("Hi#Hi"), "Hi#Hi") << "the hotkey works again";
}

TEST_F(QivraProShortcutEditingTest, AUserMakesAHotkeyTypeTextEntirelyInTheEditor) {
    ASSERT_TRUE(bus.ready());
    startWith(DataStore{});
    ASSERT_NO_FATAL_FAILURE(recordHelloOnCtrlAltK());
    look("shortcut-editing-recorded");
    click("Add");
    saveAndActivate();
    look("shortcut-editing-saved");

    DataStore store;
    ASSERT_TRUE(savedAs(store, [](const DataStore& s) {
        return s.launchers.size() == 1 && s.actions.size() == 1;
    })) << app->activityLog();
    ASSERT_EQ(store.shortcuts.size(), 1u);
    EXPECT_EQ(store.actions[0].pluginClass, "KeyboardShortcut");
    EXPECT_EQ(store.actions[0].data.at("text"), AnyCodable("Hello"));
    EXPECT_EQ(store.launchers[0].trigger,
              TriggerType(HotkeyTrigger{.keycode = keyK, .modifiers = commandOption}));
    ASSERT_EQ(store.shortcuts[0].launchers.size(), 1u);
    EXPECT_TRUE(store.shortcuts[0].launchers[0].isActive);

    focusField();
    user.chord({XK_Control_L, XK_Alt_L, XK_k});
    EXPECT_EQ(desktop.textOnce("Hello"), "Hello");
}

// The names the README's first-shortcut steps ask a user to click, in
// their order.
std::vector<std::string> readmeFirstShortcutSteps() {
    std::ifstream in(testing::inSourceTree(QIVRA_README));
    const std::string readme((std::istreambuf_iterator<char>(in)), {});
    const auto start = readme.find("\n## Your first shortcut\n");
    const std::string steps = readme.substr(start, readme.find("\n## ", start + 1) - start);
    std::vector<std::string> names;
    for (auto open = steps.find("**"); open != std::string::npos;
         open = steps.find("**", open + 1)) {
        const auto close = steps.find("**", open + 2);
        names.push_back(steps.substr(open + 2, close - open - 2));
        open = close;
    }
    return names;
}

// A new user follows the README from the tray icon to a hotkey that types:
// each name it puts in bold is clicked in turn, with what the step says to
// type or press in between.
TEST_F(QivraProShortcutEditingTest, ANewUserMakesTheReadmesFirstShortcut) {
    ASSERT_TRUE(bus.ready());
    app = desktop.startQivraPro(testing::inBuildTree(QIVRA_PRO), DataStore{}, {},
                                {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_ACCESSIBILITY=1"});
    // The tray menu is a popup, which Qt keeps off the accessibility tree:
    // the user opens it from the icon and picks "Open Editor" with the keys,
    // the fourth entry from the bottom (above "Online Manual…", "Preferences…"
    // and "Quit").
    const std::map<std::string, std::function<void()>> instead = {
        {"Open Editor...",
         [&] {
             std::vector<testing::DockedIcon> icons;
             ASSERT_TRUE(testing::eventually([&] {
                 icons = testing::dockedIcons("qivra-pro");
                 return !icons.empty();
             }));
             user.click(icons.front().x + 8, icons.front().y + 8);
             ASSERT_TRUE(testing::eventually([] { return testing::openMenus("qivra-pro") == 1; }));
             for (int i = 0; i < 4; ++i)
                 user.chord({XK_Up});
             user.chord({XK_Return});
         }},
        // The list's "+", whose tip and accessible name are "New Shortcut".
        {"+", [&] { click("New Shortcut"); }},
        {"Save & Activate", [&] { saveAndActivate(); }}};
    const std::map<std::string, std::function<void()>> after = {
        {"Add Command",
         [&] {
             ASSERT_TRUE(testing::eventually([&] {
                 return screenReader.hasState(app->process().pid(), "Search commands",
                                              ATSPI_ROLE_TEXT, ATSPI_STATE_FOCUSED);
             }));
             user.type("type");
         }},
        // "its text box": the form's one, named "Text to type" for a screen reader.
        {"Type Text", [&] { typeInto("Text to type", "Hello"); }},
        {"Record", [&] {
             ASSERT_TRUE(testing::eventually([&] {
                 return recorderText() == "Hotkey: Press keys...";
             })) << recorderText();
             user.chord({XK_Control_L, XK_Alt_L, XK_k});
             ASSERT_TRUE(testing::eventually([&] {
                 return recorderText() == "Hotkey: Ctrl+Alt+K";
             })) << recorderText();
         }}};
    const std::map<std::string, AtspiRole> roles = {{"Type Text", ATSPI_ROLE_PUSH_BUTTON}};

    const auto steps = readmeFirstShortcutSteps();
    ASSERT_GE(steps.size(), 5u);
    for (const auto& name : steps) {
        SCOPED_TRACE(name);
        const auto role = roles.find(name);
        if (instead.contains(name)) {
            ASSERT_NO_FATAL_FAILURE(instead.at(name)());
        } else {
            ASSERT_NO_FATAL_FAILURE(
                click(name, role == roles.end() ? std::nullopt : std::optional(role->second)));
        }
        if (after.contains(name)) {
            ASSERT_NO_FATAL_FAILURE(after.at(name)());
        }
    }

    DataStore store;
    ASSERT_TRUE(savedAs(store, [](const DataStore& s) {
        return s.launchers.size() == 1 && s.actions.size() == 1;
    })) << app->activityLog();
    focusField();
    user.chord({XK_Control_L, XK_Alt_L, XK_k});
    EXPECT_EQ(desktop.textOnce("Hello"), "Hello");
}

// A two-stroke hotkey made in the advanced options runs only when both
// strokes come; the launcher's Edit turns it back into a single stroke.
TEST_F(QivraProShortcutEditingTest, AUserMakesAKeySequenceAndLaterChangesIt) {
    ASSERT_TRUE(bus.ready());
    startWith(DataStore{});
    ASSERT_NO_FATAL_FAILURE(recordHelloOnCtrlAltK());
    click("Advanced Options");
    click("Key sequence (leader keys):", std::nullopt);
    click("Stroke 2");
    ASSERT_TRUE(testing::eventually([&] {
        return screenReader.nameStartingWith(app->process().pid(), "Stroke 2: ") ==
               "Stroke 2: Press keys...";
    }));
    user.chord({XK_Control_L, XK_Alt_L, XK_j});
    ASSERT_TRUE(testing::eventually([&] {
        return screenReader.nameStartingWith(app->process().pid(), "Stroke 2: ") ==
               "Stroke 2: Ctrl+Alt+J";
    }));
    look("shortcut-editing-sequence");
    click("Add");
    saveAndActivate();

    DataStore store;
    ASSERT_TRUE(savedAs(store, [](const DataStore& s) { return s.launchers.size() == 1; }))
        << app->activityLog();
    const auto& trigger = std::get<HotkeyTrigger>(store.launchers[0].trigger);
    EXPECT_EQ(trigger.allStrokes(),
              (std::vector<HotkeyStroke>{{keyK, commandOption}, {keyJ, commandOption}}));

    focusField();
    user.chord({XK_Control_L, XK_Alt_L, XK_k});
    user.chord({XK_Control_L, XK_Alt_L, XK_j});
    ASSERT_EQ(desktop.textOnce("Hello"), "Hello");
    // The first stroke alone types nothing: with the full sequence after it
    // (its first stroke starting the sequence again) one "Hello" more.
    user.chord({XK_Control_L, XK_Alt_L, XK_k});
    user.chord({XK_Control_L, XK_Alt_L, XK_k});
    user.chord({XK_Control_L, XK_Alt_L, XK_j});
    EXPECT_EQ(desktop.textOnce("HelloHello"), "HelloHello");
    EXPECT_EQ(triggered(), 2);

    const auto edit = screenReader.nameStartingWith(app->process().pid(), "Edit: Ctrl+Alt+K");
    ASSERT_TRUE(edit) << "the launcher's Edit button";
    click(*edit);
    click("Advanced Options");
    click("Key sequence (leader keys):", std::nullopt);
    look("shortcut-editing-edit-launcher");
    click("Save");
    saveAndActivate();
    ASSERT_TRUE(savedAs(store, [](const DataStore& s) {
        return s.launchers.size() == 1 &&
               !std::get<HotkeyTrigger>(s.launchers[0].trigger).isSequence();
    })) << app->activityLog();
    EXPECT_EQ(store.launchers[0].trigger,
              TriggerType(HotkeyTrigger{.keycode = keyK, .modifiers = commandOption}));
    focusField();
    user.chord({XK_Control_L, XK_Alt_L, XK_k});
    EXPECT_EQ(desktop.textOnce("HelloHelloHello"), "HelloHelloHello");
}

// The Universal context gets a rule in its sheet; every change is stored
// as made, and Save & Activate writes it.
TEST_F(QivraProShortcutEditingTest, AUserGivesTheUniversalContextARule) {
    ASSERT_TRUE(bus.ready());
    startWith(testing::typingStore({.keycode = keyK, .modifiers = commandOption}, "Hi", false));
    click("Universal (all contexts)", std::nullopt, 3);
    click("Edit Universal Context…", std::nullopt);
    click("Exclude Key Combination");
    ASSERT_TRUE(testing::eventually([&] {
        return screenReader.nameStartingWith(app->process().pid(), "Rule active: ").has_value();
    }));
    look("shortcut-editing-context-rule");
    click("OK");
    saveAndActivate();

    DataStore store;
    ASSERT_TRUE(savedAs(store, [](const DataStore& s) {
        return s.contexts.size() == 1 && s.contexts[0].rules.size() == 1;
    })) << app->activityLog();
    EXPECT_EQ(store.contexts[0].name, "Universal");
    EXPECT_EQ(store.contexts[0].rules[0],
              (ContextRule{true, ContextRuleType::excludeKeyCombo, std::nullopt}));
}

// "Add Context" in the detail view: the sheet names the context, and Add
// stores it with the shortcut's reference to it.
TEST_F(QivraProShortcutEditingTest, AUserGivesAShortcutANewContextInTheEditor) {
    ASSERT_TRUE(bus.ready());
    startWith(testing::typingStore({.keycode = keyK, .modifiers = commandOption}, "Hi", false));
    click("Greeting");
    click("Add Context");
    typeInto("Context Name", "Writing");
    look("shortcut-editing-add-context");
    click("Add", ATSPI_ROLE_PUSH_BUTTON);

    DataStore store;
    ASSERT_TRUE(savedAs(store, [](const DataStore& s) { return s.contexts.size() == 1; }))
        << app->activityLog();
    EXPECT_EQ(store.contexts[0].name, "Writing");
    EXPECT_EQ(store.contexts[0].contextType, ContextType::anyAppActivated);
    ASSERT_EQ(store.shortcuts[0].contexts.size(), 1u);
    EXPECT_EQ(store.shortcuts[0].contexts[0], (ContextReference{store.contexts[0].id, true}));
}

// Cancel leaves the document as it was; "+" selects the new shortcut with
// its name ready to type; the recorder says when a chord already starts
// another shortcut, and says nothing for a free one.
TEST_F(QivraProShortcutEditingTest, CancelKeepsTheDocumentAndANewShortcutIsTheSelectedRow) {
    ASSERT_TRUE(bus.ready());
    startWith(testing::typingStore({.keycode = keyK, .modifiers = commandOption}, "Hi", false));
    const auto file = testing::QivraPro::dataFolder(home.path()) / "DataStore.json";
    click("Greeting");
    // The document as the application writes it (with its main menu).
    saveAndActivate();
    std::string before;
    ASSERT_TRUE(testing::eventually([&] {
        before = platform::readWholeFile(file).value_or("");
        return before.find("\"Main Menu\"") != std::string::npos;
    }));
    const auto written = std::filesystem::last_write_time(file);
    click("Add Command");
    click("Cancel");
    saveAndActivate();
    // Every Save & Activate writes the document.
    ASSERT_TRUE(testing::eventually([&] {
        std::error_code error;
        return std::filesystem::last_write_time(file, error) != written;
    })) << "saved again";
    EXPECT_EQ(platform::readWholeFile(file).value_or(""), before);

    click("New Shortcut");
    // The new shortcut's name has the focus.
    ASSERT_TRUE(focused("Shortcut Name", ATSPI_ROLE_TEXT));
    user.type("Zed");
    click("Zed");  // its row, named as typed
    click("Add Launcher");
    click("Hotkey…");
    record();
    user.chord({XK_Control_L, XK_Alt_L, XK_k});
    const auto conflict = [&] {
        return screenReader.nameStartingWith(app->process().pid(), "Ctrl+Alt+K also starts")
            .value_or("");
    };
    EXPECT_TRUE(testing::eventually([&] {
        return conflict() == "Ctrl+Alt+K also starts \u201CGreeting\u201D.";
    })) << recorderText()
        << " / " << conflict();
    look("shortcut-editing-conflict");
    record();
    user.chord({XK_Control_L, XK_Alt_L, XK_j});
    ASSERT_TRUE(testing::eventually([&] { return recorderText() == "Hotkey: Ctrl+Alt+J"; }))
        << recorderText();
    EXPECT_EQ(screenReader.nameStartingWith(app->process().pid(), "Ctrl+Alt+J also"), std::nullopt);
    click("Add");
    saveAndActivate();

    DataStore store;
    ASSERT_TRUE(savedAs(store, [](const DataStore& s) {
        return s.shortcuts.size() == 2 && s.launchers.size() == 2;
    })) << app->activityLog();
    EXPECT_EQ(store.shortcuts[1].name, "Zed");
    // Saved after the cancelled command: it left nothing.
    EXPECT_EQ(store.shortcuts[0].actions.size(), 1u);
    EXPECT_EQ(store.actions.size(), 1u);
}

// A UI-element command edited in its form: the picker, the application
// and the element's title and value, stored as typed, and the hotkey then
// ticks the checkbox of another application.
TEST_F(QivraProShortcutEditingTest, AUserEditsAUIElementCommandThatTicksACheckbox) {
    ASSERT_TRUE(bus.ready());
    const auto state = home.path() / "controls.json";
    testing::ChildProcess controls({testing::inBuildTree(QIVRA_TEST_CONTROLS), state.string()},
                                   {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"});
    ASSERT_TRUE(testing::eventually([&] { return std::filesystem::exists(state); }));
    const auto synced = [&] {
        const auto json =
            nlohmann::json::parse(platform::readWholeFile(state).value_or(""), nullptr, false);
        return json.is_object() && json.value("sync", false);
    };
    ASSERT_FALSE(synced());
    // A new command's defaults, as an earlier version stored them.
    startWith(testing::hotkeyStore({.keycode = keyJ, .modifiers = commandOption},
                                   "InterfaceShortcut",
                                   {{"actionType", 0},
                                    {"subAction", "press"},
                                    {"role", "AXButton"},
                                    {"title", ""},
                                    {"identifier", ""},
                                    {"applicationPath", ""},
                                    {"value", ""},
                                    {"timeout", 10.0}}));
    click("Greeting");
    click("Edit: Greet");
    click("Command", ATSPI_ROLE_COMBO_BOX);
    click("Toggle Checkbox");
    typeInto("Application", "qivra-test-controls");
    typeInto("Title", "Enable sync");
    typeInto("Value", "1");
    look("command-form-ui-element-edited");
    click("OK");

    DataStore store;
    const ActionData edited{{"actionType", 2},     {"subAction", "toggle"},
                            {"role", "check box"}, {"title", "Enable sync"},
                            {"value", "1"},        {"applicationPath", "qivra-test-controls"},
                            {"identifier", ""},    {"timeout", 10.0}};
    EXPECT_TRUE(savedAs(
        store,
        [&](const DataStore& s) { return s.actions.size() == 1 && s.actions[0].data == edited; }))
        << (store.actions.empty() ? std::string("no command")
                                  : ::testing::PrintToString(store.actions[0].data.size()))
        << app->activityLog();

    user.chord({XK_Control_L, XK_Alt_L, XK_j});
    EXPECT_TRUE(testing::eventually(synced, 20)) << app->activityLog();
}

// A mount command's password typed into its write-only field goes to the
// keyring when the editor saves, never into the document; shown again the
// field offers only to forget it, which clears the stored marker.
TEST_F(QivraProShortcutEditingTest, AUserSavesAndForgetsAMountPassword) {
    ASSERT_TRUE(bus.ready());
    startWith(testing::hotkeyStore({.keycode = keyJ, .modifiers = commandOption}, "NetworkShortcut",
                                   {{"actionType", 3},
                                    {"subAction", "mount"},
                                    {"server", "smb://nas.local"},
                                    {"username", "ada"}}));
    click("Greeting");
    click("Edit: Greet");
    // The masked field shows no name to the screen reader: Tab from the
    // user name reaches it.
    click("Username", ATSPI_ROLE_TEXT);
    ASSERT_TRUE(focused("Username", ATSPI_ROLE_TEXT));
    user.chord({XK_Tab});
    user.type("s3cret");
    click("OK");
    DataStore store;
    EXPECT_TRUE(savedAs(store, [](const DataStore& s) {
        return s.actions.size() == 1 && s.actions[0].data.contains("password") &&
               s.actions[0].data.at("password") == AnyCodable("<keychain>");
    })) << app->activityLog();
    EXPECT_EQ(platform::readWholeFile(testing::QivraPro::dataFolder(home.path()) / "DataStore.json")
                  .value_or("")
                  .find("s3cret"),
              std::string::npos);
    EXPECT_EQ(testing::commandOutput("secret-tool lookup service com.halvane.qivrapro account "
                                     "'network.smb://nas.local|ada'"),
              "s3cret");

    // The name followed the parameters.
    ASSERT_EQ(store.actions.size(), 1u);
    click("Edit: " + store.actions[0].name);
    look("command-form-network-password-saved");
    click("Forget Password");
    click("OK");
    EXPECT_TRUE(savedAs(store, [](const DataStore& s) {
        return s.actions.size() == 1 && s.actions[0].data.at("password") == AnyCodable("");
    })) << app->activityLog();
}

}  // namespace
}  // namespace qivra
