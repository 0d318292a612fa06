#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "editor/action-editors/ApplicationEditor.h"
#include "editor/action-editors/DefaultActionData.h"
#include "editor/action-editors/FormRules.h"
#include "editor/action-editors/KeyShortcutEditor.h"
#include "editor/action-editors/MouseEditor.h"
#include "editor/action-editors/MouseEditorModel.h"
#include "editor/action-editors/ParameterBindings.h"
#include "editor/action-editors/ShellCommandEditor.h"
#include "editor/action-editors/TypeTextEditor.h"
#include "editor/action-editors/WindowEditor.h"
#include "editor/shell/AlertModel.h"
#include "editor/shell/HotkeyRecorderModel.h"
#include "models/keys/HotkeyRecordingState.h"
#include "platform/qt/QtRecorderKeys.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/SimulatedKeyboardLayout.h"
#include "plugins/input-text-scripts/TypeTextPlugin.h"
#include "tests/editor/CountedData.h"
#include "tests/editor/ShownForms.h"

namespace qivra::editor {
namespace {

using testing::expectShown;

TEST(CommandFormsTest, ShellAndScriptForms) {
    expectShown("ShellCommandEditor",
                {
                    {"defaults",
                     defaultActionData("CommandShortcut"),
                     std::nullopt,
                     {"command", "runInTerminal"},
                     1,
                     std::nullopt,
                     false,
                     "Type command text"},
                    {"code 0",
                     {{"actionType", 0}},
                     std::nullopt,
                     {"scriptPath", "runInTerminal"},
                     std::nullopt},
                    {"file name",
                     {{"subAction", "file"}},
                     ActionData{{"subAction", "runFile"}, {"actionType", 2}},
                     {"scriptPath", "runInTerminal"},
                     2,
                     std::nullopt,
                     false,
                     "Run command file"},
                    {"older code",
                     {{"Action", 2}},
                     ActionData{{"Action", 2}, {"actionType", 2}, {"subAction", "runFile"}},
                     {"scriptPath", "runInTerminal"},
                     2,
                     std::nullopt,
                     false,
                     "Run command file"},
                });
    expectShown("AppleScriptEditor", {
                                         {"file name",
                                          {{"subAction", "scriptFile"}},
                                          ActionData{{"subAction", "runFile"}, {"actionType", 2}},
                                          {"scriptPath"},
                                          2},
                                         {"older text name",
                                          {{"subAction", "scriptText"}, {"actionType", 1}},
                                          std::nullopt,
                                          {"script"},
                                          1},
                                         {"the name wins",
                                          {{"subAction", "text"}, {"actionType", 2}},
                                          ActionData{{"subAction", "runText"}, {"actionType", 1}},
                                          {"script"},
                                          1},
                                     });
    EXPECT_EQ(formRules("ShellCommandEditor")->view({}, {}).note,
              ShellCommandEditor::commandCaption());
}

TEST(CommandFormsTest, ApplicationForm) {
    expectShown(
        "ApplicationEditor",
        {
            {"empty",
             {},
             ActionData{{"actionType", 1}},
             {"launchApplication", "hideOthers"},
             1,
             std::nullopt,
             false,
             "Launch Application"},
            {"older code",
             {{"Action", 13}},
             ActionData{{"Action", 13}, {"actionType", 13}},
             {"targetApplication"},
             13,
             "Choose an app with Browse Apps. It must be running. The app hides (minimizes every "
             "window of the app); you stay in whatever was in front.",
             false,
             "Hide Application…"},
            {"code as text",
             {{"actionType", "16"}},
             std::nullopt,
             {"targetApplication", "force"},
             16,
             "Choose an app with Browse Apps. It must be running. That app quits; you stay in "
             "whatever was in front.",
             false,
             "Quit Application…"},
            {"unknown code", {{"actionType", 23}}, std::nullopt, {}, std::nullopt},
        });
}

TEST(CommandFormsTest, ClipboardAndTypingForms) {
    expectShown("ClipboardEditor",
                {
                    {"older code",
                     {{"Action", 9}},
                     std::nullopt,
                     {"searchText", "replaceText", "caseSensitive"},
                     9},
                    {"unknown code", {{"actionType", 13}}, std::nullopt, {}, std::nullopt},
                });
    expectShown("TypeTextEditor", {
                                      {"older code",
                                       {{"Action", 3}},
                                       std::nullopt,
                                       {"filePath", "charsPerSecond", "usePaste"},
                                       3,
                                       std::nullopt,
                                       false,
                                       "Type file contents"},
                                      {"unknown code",
                                       {{"actionType", 5}},
                                       std::nullopt,
                                       {"charsPerSecond", "usePaste"},
                                       std::nullopt},
                                  });
}

TEST(CommandFormsTest, URLForm) {
    const auto workspace = platform::SimWorkspace::fromFixture(
        {{"installed",
          {{{"id", "org.mozilla.firefox"},
            {"name", "firefox"},
            {"path", "/usr/share/applications/firefox.desktop"}}}}});
    const std::vector<std::string> mailRows{"address", "subject", "message", "mailApplication"};
    const std::vector<std::string> urlRows{"url", "browserApplication"};
    expectShown(
        "URLEditor",
        {
            {"mail name",
             {{"subAction", "mailto"}},
             ActionData{{"subAction", "mailto"}, {"actionType", 2}},
             mailRows,
             2},
            {"no mail name",
             {{"subAction", "Mailto"}},
             ActionData{{"subAction", "Mailto"}, {"actionType", 1}},
             urlRows,
             1},
            {"address under url",
             {{"actionType", 2}, {"url", "a@b.example"}},
             ActionData{{"actionType", 2}, {"url", ""}, {"address", "a@b.example"}},
             mailRows,
             2,
             std::nullopt,
             false,
             std::nullopt,
             {{"address", "a@b.example"}, {"url", ""}}},
            {"address present",
             {{"actionType", 2}, {"url", "a@b.example"}, {"address", ""}},
             std::nullopt,
             mailRows,
             2,
             std::nullopt,
             false,
             std::nullopt,
             {{"address", ""}}},
            {"installed application",
             {{"application", "firefox"}},
             ActionData{{"application", "firefox"},
                        {"actionType", 1},
                        {"applicationPath", "/usr/share/applications/firefox.desktop"}},
             urlRows,
             1},
            {"missing application",
             {{"application", "nonesuch"}},
             ActionData{
                 {"application", "nonesuch"}, {"actionType", 1}, {"applicationPath", "nonesuch"}},
             urlRows,
             1},
        },
        {.workspace = workspace.get()});
}

TEST(CommandFormsTest, KeyForm) {
    const ActionData commandReturn{
        {"actionType", 1}, {"keycode", 36}, {"modifiers", 1048576}, {"hasKey", true}};
    const std::vector<std::string> rows{"key", "modifiers"};
    const std::string typeHelp =
        "Type presses and releases the key once, like tapping it on the keyboard. Test sends the "
        "key to the app you were using before Qivra.";
    platform::QtRecorderKeys recorderKeys;
    HotkeyRecordingState recording;
    const KeyCodeMap keys(std::make_shared<platform::SimulatedKeyboardLayout>());
    AlertModel alerts;
    expectShown(
        "KeyShortcutEditor",
        {
            {"older flag",
             {{"keycode", 36}, {"command", true}},
             commandReturn,
             rows,
             1,
             typeHelp,
             false,
             "Type Key (press + release)",
             {},
             "Ctrl+Return"},
            {"mask in the code",
             {{"keycode", 1048612}},
             commandReturn,
             rows,
             1,
             std::nullopt,
             false,
             std::nullopt,
             {},
             "Ctrl+Return"},
            {"release",
             {{"keyDown", false}},
             ActionData{{"actionType", 3}, {"keycode", 0}, {"modifiers", 0}, {"hasKey", false}},
             rows,
             3,
             std::nullopt,
             false,
             "Release Key (up only)",
             {},
             "No key"},
            {"unknown code",
             {{"actionType", 5}, {"keycode", 0}, {"modifiers", 0}, {"hasKey", false}},
             std::nullopt,
             rows,
             std::nullopt,
             typeHelp},
            {"negative mask",
             {{"actionType", 1}, {"keycode", 0}, {"modifiers", -5}, {"hasKey", false}},
             ActionData{{"actionType", 1}, {"keycode", 0}, {"modifiers", 0}, {"hasKey", false}},
             rows,
             1,
             typeHelp},
        },
        {.recorderKeys = &recorderKeys, .recording = &recording, .keys = &keys, .alerts = &alerts});
}

TEST(CommandFormsTest, SystemAndWindowForms) {
    expectShown("SystemEditor",
                {
                    {"empty", {}, ActionData{{"actionType", 1}, {"subAction", "restart"}}, {}, 1},
                    {"alias",
                     {{"subAction", "trash"}},
                     ActionData{{"subAction", "emptyTrash"}, {"actionType", 10}},
                     {},
                     10,
                     "Empties the trash at once."},
                    {"older code outside the table",
                     {{"Action", 7}},
                     ActionData{{"Action", 7}, {"actionType", 7}},
                     {},
                     std::nullopt},
                    {"code outside the table",
                     {{"actionType", 7}},
                     std::nullopt,
                     {},
                     std::nullopt,
                     "Choose the system action to perform."},
                    {"sleep with a delay",
                     {{"actionType", 3}, {"sleepWakeType", "1"}},
                     std::nullopt,
                     {"wake", "wakeDelay"},
                     3},
                });
    expectShown("WindowEditor",
                {
                    {"empty",
                     {},
                     ActionData{{"actionType", 0}, {"subAction", "zoom"}},
                     {},
                     0,
                     "Maximizes or restores the front window."},
                    {"alias",
                     {{"subAction", "scrollDownTo"}},
                     ActionData{{"subAction", "scrollBottom"}, {"actionType", 17}},
                     {},
                     17},
                    {"tile position",
                     {{"position", "left"}},
                     ActionData{{"position", "left"}, {"actionType", 25}, {"subAction", "tile"}},
                     {},
                     std::nullopt},
                });
}

TEST(CommandFormsTest, MouseForm) {
    expectShown("MouseEditor", {{"defaults",
                                 defaultActionData("MouseShortcut"),
                                 std::nullopt,
                                 {"movements"},
                                 1,
                                 "X and Y are screen coordinates (top-left of the main display).",
                                 false,
                                 "Screen"}});
    // The list is empty ("No movements — click + to add") with nothing
    // selected (Delete disabled).
    testing::CountedData defaults{defaultActionData("MouseShortcut")};
    MouseEditorModel list(defaults.binding(), nullptr);
    list.appear();
    EXPECT_TRUE(list.rows().isEmpty());
    EXPECT_EQ(list.selectedIndex(), -1);
    EXPECT_EQ(defaults.writes, 0);
    const auto window = MouseEditor::withCoordSystem(defaultActionData("MouseShortcut"), 2);
    EXPECT_EQ(window.at("coordSystem"), AnyCodable(2));
    EXPECT_EQ(window.at("actionType"), AnyCodable(2));
    EXPECT_EQ(window.at("subAction"), AnyCodable("window"));
}

// Another source or command never clears a key; the typing form fills in
// the date format on a switch to the date source.
TEST(CommandFormsTest, PickingKeepsTheOtherCommandsKeys) {
    const ActionData typed{{"actionType", 1}, {"text", "Hi"}, {"filePath", "/tmp/a"}};
    const auto date = formRules("TypeTextEditor")->pick(typed, 2);
    EXPECT_EQ(date.at("dateFormat"), AnyCodable(plugins::TypeTextPlugin::defaultDateFormat));
    EXPECT_EQ(date.at("text"), AnyCodable("Hi"));
    EXPECT_EQ(date.at("filePath"), AnyCodable("/tmp/a"));
    auto own = typed;
    own["dateFormat"] = "'TDP'yyMMdd";
    EXPECT_EQ(TypeTextEditor::pickSource(own, 2).at("dateFormat"), AnyCodable("'TDP'yyMMdd"));

    const ActionData key{
        {"actionType", 1}, {"keycode", 40}, {"modifiers", 0x100000}, {"hasKey", true}};
    const auto pressed = formRules("KeyShortcutEditor")->pick(key, 2);
    EXPECT_EQ(pressed,
              (ActionData{
                  {"actionType", 2}, {"keycode", 40}, {"modifiers", 0x100000}, {"hasKey", true}}));

    const ActionData moved{{"actionType", 8}, {"subAction", "move"}, {"x", 10.0}, {"y", 20.0}};
    const auto resized = formRules("WindowEditor")->pick(moved, 10);
    EXPECT_EQ(resized.at("subAction"), AnyCodable("resize"));
    EXPECT_EQ(resized.at("x"), AnyCodable(10.0));
    EXPECT_EQ(formRules("ClipboardEditor")->pick({{"text", "X"}}, 2),
              (ActionData{{"text", "X"}, {"actionType", 2}}));
}

TEST(CommandFormsTest, ModifierCheckboxesAndApplicationRows) {
    ActionData data{{"modifiers", 0x100000}};
    data = KeyShortcutEditor::withModifier(data, 0x10000, true);
    EXPECT_EQ(data.at("modifiers"), AnyCodable(0x110000));
    EXPECT_TRUE(KeyShortcutEditor::hasModifier(data, 0x10000));
    data = KeyShortcutEditor::withModifier(data, 0x100000, false);
    EXPECT_EQ(data.at("modifiers"), AnyCodable(0x10000));
    EXPECT_FALSE(KeyShortcutEditor::hasModifier({{"modifiers", -5}}, 0x20000));

    const std::string entry = "/usr/share/applications/org.gnome.Calculator.desktop";
    const ActionData earlier{{"actionType", 1}, {"appName", "Old"}};
    const auto target = ApplicationEditor::withApplication(earlier, entry, true);
    EXPECT_EQ(target.at("applicationPath"), AnyCodable(entry));
    EXPECT_EQ(target.at("appName"), AnyCodable("org.gnome.Calculator"));
    const auto launch = ApplicationEditor::withApplication(earlier, entry, false);
    EXPECT_EQ(launch.at("appName"), AnyCodable("Old"));
}

// A screen-percent resize reads and writes the key the plugin reads first.
TEST(CommandFormsTest, ResizeToScreenFieldsFollowThePluginsKeys) {
    const ActionData leftOver{{"actionType", 24}, {"widthPercent", 50}, {"width", 100}};
    const auto view = formRules("WindowEditor")->view(leftOver, {});
    EXPECT_EQ(view.rows, (std::vector<std::string>{"origin", "screenPercent"}));
    EXPECT_EQ(view.fieldKey("screenWidth"), "widthPercent");
    EXPECT_EQ(view.fieldKey("screenHeight"), "height");
    EXPECT_EQ(WindowEditor::screenPercentKeys({{"XValue", 30}}),
              (std::pair<std::string, std::string>{"XValue", "height"}));
}

TEST(CommandFormsTest, MovementRows) {
    const double huge = 1e300;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(MouseEditor::movementSummary({1, 0, 0, 0, "TL", 0.2}), "Click (Left) to 0,0 (TL)");
    EXPECT_EQ(MouseEditor::movementSummary({1, 9, 10.7, -5.2, "TL", 0.2}),
              "Move (relative) Δ10,-5");
    EXPECT_EQ(MouseEditor::movementSummary({1, 5, huge, nan, "XX", 0.2}), "Move to 0,0 (XX)");
    EXPECT_EQ(MouseEditor::movementSummary({1, 20, 1, 2, "TL", 0.2}), "Unknown");
    EXPECT_EQ(MouseEditor::wholeNumber(-3.9), -3);
    EXPECT_EQ(MouseEditor::wholeNumber(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(MouseEditor::movementTypeOptions().size(), 19u);
}

}  // namespace
}  // namespace qivra::editor
