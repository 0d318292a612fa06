#include <gtest/gtest.h>

#include <QSignalSpy>
#include <fstream>

#include "editor/action-editors/AIActionEditor.h"
#include "editor/action-editors/ActionDataModel.h"
#include "editor/action-editors/DefaultActionData.h"
#include "editor/action-editors/FormRules.h"
#include "editor/action-editors/GenericDataEditor.h"
#include "editor/action-editors/InterfaceEditor.h"
#include "editor/action-editors/PauseEditor.h"
#include "editor/action-editors/PreferenceEditor.h"
#include "editor/action-editors/SecretFieldModel.h"
#include "editor/action-editors/ShortcutsAppEditorModel.h"
#include "editor/action-editors/SoundEditor.h"
#include "platform/sim/SimScriptHost.h"
#include "platform/sim/SimSettingsOpener.h"
#include "platform/sim/SimSystemShortcutsRunner.h"
#include "platform/time/BackgroundQueue.h"
#include "plugins/files-system/NetworkCredentialStore.h"
#include "plugins/input-text-scripts/AIActionKeyStore.h"
#include "plugins/input-text-scripts/SecretMarker.h"
#include "tests/editor/QtEngineSession.h"
#include "tests/editor/ShownForms.h"
#include "tests/support/TempFolder.h"

namespace qivra::editor {
namespace {

using testing::expectShown;

// Two sound folders of the desktop's theme and the user's, sharing a name.
class SoundFolders : public ::testing::Test {
protected:
    SoundFolders() {
        for (const auto* name : {"theme/bell.oga", "theme/Complete.oga", "user/bell.wav",
                                 "user/alarm.ogg", "user/.hidden"}) {
            std::filesystem::create_directories((folder / name).parent_path());
            std::ofstream(folder / name) << "x";
        }
    }
    std::vector<std::filesystem::path> folders() const {
        return {folder / "theme", folder / "missing", folder / "user"};
    }
    testing::TempFolder folder;
};

TEST_F(SoundFolders, SoundForm) {
    const FormSeams seams{.soundFolders = folders()};
    expectShown("SoundEditor",
                {
                    {"empty",
                     {},
                     ActionData{{"actionType", 1}, {"subAction", "play"}},
                     {"soundName", "soundPath"},
                     1,
                     ""},
                    {"older name",
                     {{"subAction", "toggleMute"}},
                     ActionData{{"subAction", "mute"}, {"actionType", 12}},
                     {},
                     12,
                     "Toggle system mute on or off."},
                    {"no command 13",
                     {{"actionType", 13}},
                     ActionData{{"actionType", 13}, {"subAction", "play"}},
                     {"soundName", "soundPath"},
                     1,
                     std::nullopt,
                     true},
                    {"a sound no folder holds",
                     {{"soundName", "Gone"}},
                     ActionData{{"soundName", "Gone"}, {"actionType", 1}, {"subAction", "play"}},
                     {"soundName"},
                     1},
                },
                seams);
    // "(custom file)", then each name once, by code point; read afresh.
    const std::vector<std::string> menu{"", ".hidden", "Complete", "alarm", "bell"};
    EXPECT_EQ(formRules("SoundEditor")->view({}, seams).choices, menu);
    std::ofstream(folder / "user/Zap.oga") << "x";
    EXPECT_EQ(SoundEditor::soundMenu(folders()).at(3), "Zap");
    EXPECT_EQ(formRules("SoundEditor")->view({{"soundName", "Gone"}}, seams).choices.size(), 6u);
}

TEST(CommandFormTablesTest, PauseAndMessageForms) {
    expectShown(
        "PauseEditor",
        {
            {"empty",
             {},
             ActionData{{"actionType", 1}, {"subAction", "pause"}, {"duration", 1.0}},
             {"duration", "random"},
             1,
             "Pause the shortcut for the given number of seconds before continuing."},
            {"alias",
             {{"subAction", "waitWindow"}},
             ActionData{{"subAction", "waitFrontWindow"}, {"actionType", 9}},
             {"invertCondition", "timeout"},
             9},
            {"code outside the table",
             {{"actionType", 20}},
             ActionData{{"actionType", 20}},
             {"invertCondition", "timeout"},
             std::nullopt,
             ""},
            {"negative code",
             {{"actionType", -1}},
             ActionData{{"actionType", -1}},
             {},
             std::nullopt},
            {"older duration",
             {{"Seconds", 3}},
             ActionData{
                 {"Seconds", 3}, {"actionType", 1}, {"subAction", "pause"}, {"duration", 3.0}},
             {"duration", "random"},
             1},
            {"random as an integer",
             {{"actionType", 1}, {"random", 1}, {"duration", "x"}},
             ActionData{
                 {"actionType", 1}, {"subAction", "pause"}, {"random", 1}, {"duration", "x"}},
             {"duration", "random", "maxDuration"},
             1},
            {"random as text",
             {{"actionType", 1}, {"subAction", "pause"}, {"random", "true"}, {"duration", 2}},
             ActionData{
                 {"actionType", 1}, {"subAction", "pause"}, {"random", "true"}, {"duration", 2}},
             {"duration", "random"},
             1},
            {"title",
             {{"subAction", "waitWindowStarts"}, {"appName", "Firefox"}},
             ActionData{
                 {"subAction", "waitWindowStarts"}, {"actionType", 12}, {"appName", "Firefox"}},
             {"windowTitle", "ignoreCase", "invertCondition", "timeout"},
             12},
        });
    EXPECT_EQ(PauseEditor::numberText({{"Seconds", 3}, {"actionType", 1}}, "duration", 1), "1");
    expectShown("MessageEditor", {
                                     {"empty",
                                      {},
                                      ActionData{{"actionType", 1}, {"subAction", "show"}},
                                      {"title", "message1", "message2", "button1", "button2"},
                                      std::nullopt},
                                     {"code as text",
                                      {{"actionType", "1"}},
                                      std::nullopt,
                                      {"title", "message1", "message2", "button1", "button2"},
                                      std::nullopt},
                                     {"other code and name",
                                      {{"actionType", 7}, {"subAction", "alert"}},
                                      std::nullopt,
                                      {"title", "message1", "message2", "button1", "button2"},
                                      std::nullopt},
                                 });
}

TEST(CommandFormTablesTest, PauseNumbersAreStoredAsThePluginReadsThem) {
    struct Case {
        const char* typed;
        double stored;
        const char* shown;
    };
    for (const auto& [typed, stored, shown] : std::vector<Case>{{"2,5", 2.5, "2.5"},
                                                                {"abc", 0, "0"},
                                                                {" 10 ", 10, "10"},
                                                                {"1e300", 1e300, "1e+300"},
                                                                {"0.25", 0.25, "0.25"},
                                                                {"", 0, "0"},
                                                                {"3x", 0, "0"},
                                                                {"1e999", 0, "0"},
                                                                {"-2", -2, "-2"}}) {
        SCOPED_TRACE(typed);
        const auto map = PauseEditor::setNumber({{"timeout", "old"}}, "timeout", typed);
        EXPECT_EQ(map.at("timeout"), AnyCodable(stored));
        EXPECT_EQ(PauseEditor::numberText(map, "timeout", 0), shown);
    }
    EXPECT_EQ(PauseEditor::numberText({{"timeout", " 4,5\n"}}, "timeout", 0), "4.5");
    EXPECT_EQ(PauseEditor::numberText({{"timeout", "x"}}, "maxDuration", 5), "5");
    EXPECT_EQ(PauseEditor::numberText({{"timeout", true}}, "timeout", 0), "1");
}

TEST(CommandFormTablesTest, InterfaceForm) {
    expectShown(
        "InterfaceEditor",
        {
            {"name of a checkbox",
             {{"subAction", "checkbox"}},
             ActionData{{"subAction", "toggle"}, {"actionType", 2}, {"role", "check box"}},
             {"value"},
             2},
            {"name in another case",
             {{"subAction", "Press"}},
             ActionData{{"subAction", "press"}, {"actionType", 0}, {"role", "push button"}},
             {},
             0},
            {"code agrees", {{"actionType", 1}}, std::nullopt, {"value"}, 1},
            {"code outside the table",
             {{"actionType", 9}},
             std::nullopt,
             {},
             std::nullopt,
             "Choose a UI Element command."},
            {"older code outside the table, an unknown name",
             {{"Action", 42}, {"subAction", "quit"}},
             ActionData{{"Action", 42}, {"subAction", "quit"}, {"actionType", 42}, {"role", ""}},
             {},
             std::nullopt},
            {"wait", {{"actionType", 7}, {"role", 5}}, std::nullopt, {"timeout"}, 7},
        });
    const auto* rules = formRules("InterfaceEditor");
    EXPECT_EQ(rules->view({{"actionType", 1}}, {}).placeholder("role"), "text");
    EXPECT_EQ(rules->view({{"actionType", 9}}, {}).placeholder("role"), "optional");
    EXPECT_EQ(rules->view({{"actionType", 2}}, {}).placeholder("value"), "1 = on, 0 = off");
    EXPECT_EQ(
        rules->view({}, {}).note,
        "Needs the accessibility bus (AT-SPI). Leave Application blank to use the front app.");

    // A role the user filled in stays; an emptied one, or the command's own
    // default, takes the next command's default.
    const ActionData pressed{{"actionType", 0}, {"subAction", "press"}, {"role", "push button"}};
    EXPECT_EQ(rules->pick(pressed, 2).at("role"), AnyCodable("check box"));
    auto filled = pressed;
    filled["role"] = "AXLink";
    EXPECT_EQ(rules->pick(filled, 1).at("role"), AnyCodable("AXLink"));
    filled["role"] = "";
    EXPECT_EQ(rules->pick(filled, 1).at("role"), AnyCodable("text"));
    filled["role"] = 3;
    EXPECT_EQ(rules->pick(filled, 4).at("role"), AnyCodable("slider"));
    // The default an earlier version stored counts as the default.
    const ActionData older{{"actionType", 0}, {"subAction", "press"}, {"role", "AXButton"}};
    EXPECT_EQ(rules->pick(older, 2).at("role"), AnyCodable("check box"));
    const auto read = rules->pick({{"actionType", 0}}, 6);
    EXPECT_EQ(read, (ActionData{{"actionType", 6}, {"subAction", "read"}, {"role", ""}}));
}

TEST(CommandFormTablesTest, DocumentFileManagerAndFolderForms) {
    platform::SimScriptHost refusing;
    refusing.refuse("Linux file managers do not share their selection with other programs.");
    const FormSeams seams{.scripts = &refusing};
    expectShown("DocumentEditor",
                {
                    {"empty",
                     {},
                     ActionData{{"actionType", 1}},
                     {"documentPath"},
                     1,
                     "Opens the chosen file in the default application for its type."},
                    {"selection name",
                     {{"subAction", "selection"}},
                     ActionData{{"subAction", "selection"}, {"actionType", 5}},
                     {"applicationPath"},
                     5,
                     "Linux file managers do not share their selection with other programs."},
                    {"code as letters", {{"actionType", "abc"}}, std::nullopt, {"documentPath"}, 1},
                    {"no command 4", {{"actionType", 4}}, std::nullopt, {}, std::nullopt, ""},
                    {"older code",
                     {{"Action", 3}, {"subAction", "openWith"}},
                     ActionData{{"Action", 3}, {"subAction", "openWith"}, {"actionType", 3}},
                     {"order"},
                     3},
                },
                seams);
    expectShown("FinderWindowEditor",
                {
                    {"empty",
                     {},
                     ActionData{{"actionType", 1}},
                     {"path", "viewType", "newWindow", "customWindow"},
                     1},
                    {"navigation name",
                     {{"subAction", "currentNavigation"}},
                     ActionData{{"subAction", "currentNavigation"}, {"actionType", 2}},
                     {"viewType", "customWindow"},
                     2,
                     "Linux file managers do not share their selection with other programs."},
                    {"code outside the table",
                     {{"actionType", 5}, {"newWindow", true}},
                     std::nullopt,
                     {"viewType", "customWindow"},
                     std::nullopt},
                    {"new window and frame",
                     {{"actionType", 1}, {"newWindow", 1}, {"customWindow", 1}},
                     std::nullopt,
                     {"path", "viewType", "newWindow", "closeAll", "customWindow", "frame"},
                     1},
                    {"frame off",
                     {{"actionType", 2}, {"customWindow", 0}},
                     std::nullopt,
                     {"viewType", "customWindow"},
                     2},
                },
                seams);
    const std::vector<std::string> toggles{"displayIcons",     "genericIcons",  "showDocuments",
                                           "showApplications", "showFolders",   "openFolder",
                                           "showInvisible",    "showExtensions"};
    auto folderRows = std::vector<std::string>{"path", "depth"};
    folderRows.insert(folderRows.end(), toggles.begin(), toggles.end());
    auto selectionRows = std::vector<std::string>{"depth"};
    selectionRows.insert(selectionRows.end(), toggles.begin(), toggles.end());
    expectShown("FolderEditor",
                {
                    {"empty", {}, ActionData{{"actionType", 1}}, folderRows, 1},
                    {"selection name",
                     {{"subAction", "selection"}},
                     ActionData{{"subAction", "selection"}, {"actionType", 2}},
                     selectionRows,
                     2},
                    {"parents off",
                     {{"actionType", 1},
                      {"displayIcons", 0},
                      {"showApplications", false},
                      {"showFolders", "no"}},
                     std::nullopt,
                     {"path", "depth", "displayIcons", "showDocuments", "showApplications",
                      "showFolders", "openFolder", "showInvisible", "showExtensions"},
                     1},
                });
    EXPECT_EQ(formRules("FolderEditor")->pick({{"actionType", 1}}, 2).at("subAction"),
              AnyCodable("selectionHierarchy"));
}

TEST(CommandFormTablesTest, MenuNetworkSettingsAndPrintForms) {
    const std::vector<std::string> clickRows{"applicationPath", "menuPath", "matchType"};
    expectShown(
        "MenuEditor",
        {
            {"empty", {}, ActionData{{"actionType", 3}, {"subAction", "click"}}, clickRows, 3},
            {"menu bar name",
             {{"subAction", "menu"}},
             ActionData{{"subAction", "fullBar"}, {"actionType", 1}},
             {"applicationPath"},
             1,
             "Pops the front app\u2019s full menu bar (File, Edit, View, \u2026) at the "
             "pointer. No menu path is needed."},
            {"item name",
             {{"subAction", "item"}},
             ActionData{{"subAction", "item"}, {"actionType", 3}},
             clickRows,
             3},
            {"code 0", {{"actionType", 0}}, std::nullopt, clickRows, std::nullopt},
            {"name in another case",
             {{"subAction", "Submenu"}},
             ActionData{{"subAction", "Submenu"}, {"actionType", 3}},
             clickRows,
             3},
            {"submenu code",
             {{"actionType", 2}},
             std::nullopt,
             {"applicationPath", "menuPath", "displayOnly"},
             2},
            {"older code",
             {{"Action", 2}},
             ActionData{{"Action", 2}, {"actionType", 2}, {"subAction", "submenu"}},
             {"applicationPath", "menuPath", "displayOnly"},
             2},
        });
    expectShown("NetworkEditor",
                {
                    {"empty",
                     {},
                     ActionData{{"actionType", 1}, {"subAction", "switchLocation"}},
                     {"locationName"},
                     1,
                     "Switches to a NetworkManager connection by its name."},
                    {"menu alias",
                     {{"subAction", "showLocations"}},
                     ActionData{{"subAction", "locationsMenu"}, {"actionType", 2}},
                     {},
                     2},
                    {"name in another case",
                     {{"subAction", "Mount"}},
                     ActionData{{"subAction", "switchLocation"}, {"actionType", 1}},
                     {"locationName"},
                     1},
                    {"code outside the table",
                     {{"actionType", 5}},
                     std::nullopt,
                     {},
                     std::nullopt,
                     "Choose a network command."},
                    {"older code outside the table",
                     {{"Action", 5}},
                     ActionData{{"Action", 5}, {"actionType", 5}},
                     {},
                     std::nullopt},
                    {"mount",
                     {{"actionType", 3}, {"subAction", "mount"}},
                     std::nullopt,
                     {"server", "directory", "username", "password"},
                     3},
                });
    expectShown(
        "PreferenceEditor",
        {
            {"new command", defaultActionData("PreferenceShortcut"), std::nullopt, {"paneName"}, 1},
            {"pane file name",
             {{"subAction", "prefPane"}, {"actionType", 1}},
             ActionData{{"subAction", "thirdParty"}, {"actionType", 3}},
             {"panePath"},
             3},
            {"code 0",
             {{"actionType", 0}},
             std::nullopt,
             {},
             std::nullopt,
             "Choose a desktop settings command."},
            {"older code",
             {{"Action", 2}},
             ActionData{{"Action", 2}, {"actionType", 2}, {"subAction", "menu"}},
             {},
             2},
        });
    expectShown("PrintEditor",
                {
                    {"empty",
                     {},
                     ActionData{{"actionType", 1}, {"subAction", "default"}},
                     {"printerName"},
                     1},
                    {"already agrees",
                     {{"actionType", 2}, {"subAction", "menu"}},
                     ActionData{{"actionType", 2}, {"subAction", "menu"}},
                     {},
                     2,
                     "Shows a menu of your printers at the pointer. Choosing one sets it as the "
                     "default."},
                    {"code outside the table",
                     {{"actionType", 9}},
                     ActionData{{"actionType", 9}},
                     {},
                     std::nullopt,
                     ""},
                    {"folder name",
                     {{"subAction", "printFolder"}, {"actionType", 1}},
                     ActionData{{"subAction", "folder"}, {"actionType", 4}},
                     {"folderPath", "printerName"},
                     4},
                });
    const auto* print = formRules("PrintEditor");
    EXPECT_EQ(print->view({{"actionType", 4}}, {}).placeholder("printerName"), "(default printer)");
    EXPECT_EQ(print->view({}, {}).note,
              "The printer to set as default. Its CUPS name, as lpstat -p lists it.");
}

// Only the panes this desktop shows are offered; a stored one it lacks stays.
TEST(CommandFormTablesTest, SettingsPanesAreThoseOfThisDesktop) {
    platform::SimSettingsOpener gnome;
    // GNOME opens Online Accounts for an "Apple ID" command; the picker does
    // not offer that title.
    gnome.offer("Settings", {{"com.apple.systempreferences.AppleIDSettings", "Online Accounts"},
                             {"com.apple.wifi-settings-extension", "Wi-Fi"},
                             {"com.apple.BluetoothSettings", "Bluetooth"}});
    const FormSeams seams{.settings = &gnome};
    EXPECT_EQ(PreferenceEditor::offeredPanes(seams),
              (std::vector<std::string>{"Wi-Fi", "Bluetooth"}));
    const ActionData appleID{
        {"actionType", 1}, {"subAction", "openPane"}, {"paneName", "Apple ID"}};
    const auto* rules = formRules("PreferenceEditor");
    EXPECT_EQ(rules->normalized(appleID, seams), std::nullopt);
    const auto choices = rules->view(appleID, seams).choices;
    EXPECT_EQ(std::find(choices.begin(), choices.end(), "Apple ID"), choices.end());
    EXPECT_TRUE(PreferenceEditor::offeredPanes({}).empty());
}

// Every pick of every form keeps every key it does not name.
TEST(CommandFormTablesTest, NoPickClearsAKey) {
    const ActionData full{{"soundName", "bell"},
                          {"soundPath", "/a.oga"},
                          {"duration", 2.0},
                          {"appName", "Firefox"},
                          {"role", "AXButton"},
                          {"documentPath", "/d"},
                          {"applicationPath", "/x"},
                          {"path", "/p"},
                          {"menuPath", "File"},
                          {"password", "<keychain>"},
                          {"paneName", "Wi-Fi"},
                          {"printerName", "lp"},
                          {"Action", 4},
                          {"url", "http://127.0.0.1/items"},
                          {"headers", "{\"Authorization\":\"<keychain>\"}"},
                          {"timeout", 10.0},
                          {"apiKey", "<keychain>"},
                          {"endpoint", "http://localhost:1234/v1/chat/completions"},
                          {"temperature", 1.5},
                          {"shortcutName", "Morning"},
                          {"focusName", "Work"},
                          {"pattern", "a+"},
                          {"useClipboard", false},
                          {"source", "/s"},
                          {"destination", "/d"},
                          {"dayOfWeek", 3},
                          {"voice", "en"},
                          {"rate", 200}};
    for (const char* form :
         {"SoundEditor", "PauseEditor", "InterfaceEditor", "DocumentEditor", "FinderWindowEditor",
          "FolderEditor", "MenuEditor", "NetworkEditor", "PreferenceEditor", "PrintEditor",
          "WebAPIEditor", "AIActionEditor", "QivraCommandsEditor", "FocusModeEditor",
          "TextTransformEditor", "FileOperationEditor", "ConditionalEditor", "SpeechEditor"}) {
        const auto* rules = formRules(form);
        for (const auto& option : rules->view(full, {}).options) {
            if (option.divider) continue;
            SCOPED_TRACE(std::string(form) + " " + option.text);
            const auto picked = rules->pick(full, option.value);
            for (const auto& [key, value] : full)
                EXPECT_EQ(picked.at(key), value) << key;
            EXPECT_EQ(rules->view(picked, {}).picked, option.value);
        }
    }
}

TEST(CommandFormTablesTest, HttpRequestForm) {
    const std::string help =
        "Test sends this request and shows the status plus the start of the response. Try a GET "
        "on https://example.com.";
    const std::vector<std::string> rows{"url", "method", "body", "headers", "timeout"};
    expectShown("WebAPIEditor",
                {
                    {"empty", {}, std::nullopt, rows, 0, help, false, "GET"},
                    {"lower-case method", {{"method", "post"}}, std::nullopt, rows, std::nullopt},
                    {"method of another type", {{"method", 3}}, std::nullopt, rows, 0},
                    {"DELETE", {{"method", "DELETE"}, {"timeout", true}}, std::nullopt, rows, 4},
                });
    const auto& rules = *formRules("WebAPIEditor");
    EXPECT_EQ(rules.pick({{"method", "post"}, {"url", "u"}}, 1),
              (ActionData{{"method", "POST"}, {"url", "u"}}));
    EXPECT_EQ(rules.pick({{"method", "post"}}, 7), (ActionData{{"method", "post"}}));
}

TEST(CommandFormTablesTest, ConditionForm) {
    expectShown("ConditionalEditor",
                {
                    {"empty",
                     {},
                     std::nullopt,
                     {"pattern"},
                     0,
                     "If the condition is true, the next command runs. If it is false, that next "
                     "command is skipped. Previous result is the text from the last command, so "
                     "test that one inside a shortcut."},
                    {"no condition 8", {{"conditionType", 8}}, std::nullopt, {}, std::nullopt},
                    {"negative", {{"conditionType", -1}}, std::nullopt, {}, std::nullopt},
                    {"file", {{"conditionType", 2}}, std::nullopt, {"path"}, 2},
                    {"application", {{"conditionType", 3}}, std::nullopt, {"appName"}, 3},
                    {"variable", {{"conditionType", 4}}, std::nullopt, {"envVar", "expected"}, 4},
                    {"hours", {{"conditionType", 5}}, std::nullopt, {"hours"}, 5},
                    {"day outside the week",
                     {{"dayOfWeek", 9}, {"conditionType", 6}},
                     std::nullopt,
                     {"dayOfWeek"},
                     6},
                    {"previous result", {{"conditionType", 7}}, std::nullopt, {"pattern"}, 7},
                });
    const auto& rules = *formRules("ConditionalEditor");
    // Another condition keeps the operands of the first.
    const ActionData variable{{"conditionType", 4}, {"envVar", "HOME"}, {"expected", "/root"}};
    const auto file = rules.pick(variable, 2);
    EXPECT_EQ(file, (ActionData{{"conditionType", 2}, {"envVar", "HOME"}, {"expected", "/root"}}));
    EXPECT_EQ(rules.pick(file, 4), variable);
    EXPECT_EQ(rules.view({{"conditionType", 6}}, {}).choices.front(), "Sunday");
}

TEST(CommandFormTablesTest, FileOperationForm) {
    expectShown(
        "FileOperationEditor",
        {
            {"empty",
             {},
             ActionData{{"actionType", 0}, {"subAction", "copy"}},
             {"source", "destination"},
             0,
             "Copies the source file or folder. Destination can be a folder or a full file path. "
             "~ is allowed."},
            {"older name",
             {{"subAction", "unzip"}, {"actionType", 0}},
             ActionData{{"subAction", "decompress"}, {"actionType", 6}},
             {"source", "destination"},
             6},
            {"no operation 12",
             {{"actionType", 12}},
             ActionData{{"actionType", 0}, {"subAction", "copy"}},
             {"source", "destination"},
             0,
             std::nullopt,
             false,
             "Copy"},
            {"rename",
             {{"actionType", 2}, {"destination", "/tmp"}},
             std::nullopt,
             {"source", "newName"},
             2},
            {"folder", {{"actionType", 4}}, std::nullopt, {"folderPath"}, 4},
            {"symlink", {{"actionType", 7}}, std::nullopt, {"source", "destination"}, 7},
            {"info", {{"actionType", 8}, {"subAction", "info"}}, std::nullopt, {"source"}, 8},
        });
    // A link's paths carry its own labels.
    const std::vector<std::tuple<std::int64_t, std::string, std::string>> labels{
        {0, "Source:", "Destination:"},
        {7, "Original:", "Link path:"},
        {6, "Source:", "Destination:"}};
    for (const auto& [code, source, destination] : labels) {
        const auto view = formRules("FileOperationEditor")->view({{"actionType", code}}, {});
        EXPECT_EQ(view.values, (std::vector<std::pair<std::string, std::string>>{
                                   {"sourceLabel", source}, {"destinationLabel", destination}}))
            << code;
    }
    // The folder path and the destination are one key.
    EXPECT_EQ(formRules("FileOperationEditor")->pick({{"actionType", 4}, {"destination", "/a"}}, 0),
              (ActionData{{"actionType", 0}, {"subAction", "copy"}, {"destination", "/a"}}));
}

TEST(CommandFormTablesTest, TextTransformForm) {
    expectShown("TextTransformEditor",
                {
                    {"new command",
                     defaultActionData("TextTransformAction"),
                     std::nullopt,
                     {"pattern", "replacement"},
                     0},
                    {"typed input",
                     {{"useClipboard", 0}, {"actionType", 16}},
                     std::nullopt,
                     {"input", "pattern"},
                     16},
                    {"text is no switch",
                     {{"useClipboard", "false"}, {"actionType", 1}},
                     std::nullopt,
                     {},
                     1},
                    {"sort",
                     {{"actionType", 13}, {"useClipboard", false}},
                     std::nullopt,
                     {"input"},
                     13,
                     "Sorts lines A–Z and ignores case, so Banana sorts with apple rather "
                     "than after Zebra."},
                    {"no transform 17", {{"actionType", 17}}, std::nullopt, {}, std::nullopt},
                });
    EXPECT_EQ(formRules("TextTransformEditor")->pick({{"actionType", 0}, {"pattern", "a"}}, 2),
              (ActionData{{"actionType", 2}, {"pattern", "a"}}));
}

TEST(CommandFormTablesTest, JavaScriptForm) {
    const std::vector<std::string> rows{"script", "writeToClipboard", "pasteAfter"};
    expectShown("JavaScriptEditor", {
                                        {"new command", defaultActionData("JavaScriptAction"),
                                         std::nullopt, rows, std::nullopt},
                                        {"script in a file",
                                         {{"scriptPath", "/home/ada/a.js"}, {"pasteAfter", 1}},
                                         std::nullopt,
                                         rows,
                                         std::nullopt},
                                    });
}

TEST(CommandFormTablesTest, FocusForm) {
    expectShown("FocusModeEditor",
                {
                    {"new command",
                     defaultActionData("FocusModeAction"),
                     std::nullopt,
                     {},
                     0,
                     "Turns Do Not Disturb on if it is off, or off if it is on."},
                    {"empty", {}, ActionData{{"actionType", 0}, {"subAction", "toggle"}}, {}, 0},
                    {"older name",
                     {{"subAction", "on"}},
                     ActionData{{"subAction", "enable"}, {"actionType", 1}},
                     {},
                     1},
                    {"the name wins",
                     {{"actionType", 0}, {"subAction", "disable"}},
                     ActionData{{"actionType", 2}, {"subAction", "disable"}},
                     {},
                     2},
                    {"by name",
                     {{"subAction", "focus"}, {"actionType", 3}},
                     std::nullopt,
                     {"focusName"},
                     3,
                     "Linux desktops have no Focus modes besides Do Not Disturb."},
                    {"no command 5",
                     {{"actionType", 5}},
                     std::nullopt,
                     {},
                     std::nullopt,
                     "Choose a Focus command."},
                });
    EXPECT_EQ(formRules("FocusModeEditor")->pick({{"focusName", "Work"}}, 3),
              (ActionData{{"focusName", "Work"}, {"actionType", 3}, {"subAction", "setByName"}}));
}

TEST(CommandFormTablesTest, ShortcutsAppForm) {
    const char* linux =
        "Linux has no Shortcuts app: this command runs only where a program opens shortcuts:// "
        "links.";
    expectShown("ShortcutsAppEditor", {
                                          {"new command",
                                           defaultActionData("ShortcutsAppAction"),
                                           std::nullopt,
                                           {},
                                           std::nullopt,
                                           linux},
                                          {"a name",
                                           {{"shortcutName", "Old"}, {"runInApp", 1}},
                                           std::nullopt,
                                           {},
                                           std::nullopt,
                                           std::nullopt,
                                           false,
                                           std::nullopt,
                                           {{"shortcutName", "Old"}}},
                                      });
}

// Workers whose tasks the test runs, in the order it chooses.
class HeldWorkers final : public platform::BackgroundQueue {
public:
    void async(platform::Task task) override { tasks.push_back(std::move(task)); }
    std::vector<platform::Task> tasks;
};

// The Shortcuts names arrive from a worker on the main queue; the last to
// arrive wins, and one arriving after the form went is dropped.
class ShortcutsNamesTest : public testing::QtEngineSession {};

TEST_F(ShortcutsNamesTest, ComeBackOnTheMainQueueAndTheLastWins) {
    platform::SimSystemShortcutsRunner program;
    HeldWorkers workers;
    ShortcutsAppEditorModel names(&program, &workers, loop);
    names.load();
    names.load();
    ASSERT_EQ(workers.tasks.size(), 2u);
    EXPECT_TRUE(names.names().isEmpty());
    // The second listing finishes first; the first arrives last and wins.
    program.scriptList("Night\n");
    workers.tasks[1]();
    loop.runUntilIdle();
    EXPECT_EQ(names.names(), QStringList{"Night"});
    program.scriptList("Morning\nEvening\n");
    workers.tasks[0]();
    loop.runUntilIdle();
    EXPECT_EQ(names.names(), (QStringList{"Morning", "Evening"}));

    auto gone = std::make_unique<ShortcutsAppEditorModel>(&program, &workers, loop);
    QSignalSpy changed(gone.get(), &ShortcutsAppEditorModel::namesChanged);
    gone->load();
    workers.tasks.back()();
    gone.reset();
    loop.runUntilIdle();
    EXPECT_EQ(changed.count(), 0);

    // No program (Linux): nothing is listed.
    ShortcutsAppEditorModel none(nullptr, &workers, loop);
    none.load();
    EXPECT_EQ(workers.tasks.size(), 3u);
    EXPECT_TRUE(none.names().isEmpty());
}

// The picker marks the stored name only when it is listed; a name not
// listed shows in the field alone. Without names only the field shows.
TEST_F(ShortcutsNamesTest, ThePickerMarksOnlyAListedName) {
    platform::SimSystemShortcutsRunner program;
    HeldWorkers workers;
    ShortcutsAppEditorModel names(&program, &workers, loop);
    EXPECT_TRUE(names.options().isEmpty());
    EXPECT_EQ(names.fieldPlaceholder(), "Shortcut name");
    EXPECT_EQ(names.selection("Old"), -1);

    program.scriptList("Morning\nNight\n");
    names.load();
    workers.tasks.back()();
    loop.runUntilIdle();
    const auto options = names.options();
    ASSERT_EQ(options.size(), 3);
    EXPECT_EQ(options[0].toMap().value("text").toString(), "Choose a shortcut…");
    EXPECT_EQ(options[2].toMap().value("text").toString(), "Night");
    EXPECT_EQ(options[2].toMap().value("value").toInt(), 2);
    EXPECT_EQ(names.fieldPlaceholder(), "Or type the name");
    const std::vector<std::pair<QString, int>> selections{
        {"Old", -1}, {"", 0}, {"Morning", 1}, {"Night", 2}, {"night", -1}, {" Night", -1}};
    for (const auto& [stored, option] : selections)
        EXPECT_EQ(names.selection(stored), option) << stored.toStdString();
    const std::vector<std::pair<int, QString>> picks{
        {0, ""}, {1, "Morning"}, {2, "Night"}, {3, ""}, {-1, ""}};
    for (const auto& [option, name] : picks)
        EXPECT_EQ(names.nameFor(option), name) << option;
}

TEST(CommandFormTablesTest, AIForm) {
    const char* openAIHelp =
        "Sends the prompt to OpenAI. Leave Model blank to use gpt-4o-mini. Test shows the reply.";
    const std::vector<std::string> keyRows{"apiKey", "model", "systemPrompt", "prompt",
                                           "temperature"};
    const std::vector<std::string> localRows{"endpoint", "model", "systemPrompt", "prompt",
                                             "temperature"};
    expectShown("AIActionEditor",
                {
                    {"new command", {}, ActionData{{"provider", "openai"}}, keyRows, 0, openAIHelp},
                    {"not text", {{"provider", 3}}, ActionData{{"provider", "openai"}}, keyRows, 0},
                    {"local", {{"provider", "local"}}, std::nullopt, localRows, 2},
                    {"spaces are kept",
                     {{"provider", " local"}},
                     std::nullopt,
                     keyRows,
                     std::nullopt,
                     openAIHelp},
                    {"anthropic",
                     {{"provider", "anthropic"}},
                     std::nullopt,
                     keyRows,
                     1,
                     "Sends the prompt to Anthropic. Leave Model blank to use "
                     "claude-sonnet-4-20250514. Test shows the reply."},
                });
    const auto& rules = *formRules("AIActionEditor");
    const auto value = [&](const ActionData& data, const char* field) {
        for (const auto& [id, text] : rules.view(data, {}).values)
            if (id == field) return text;
        return std::string("(none)");
    };
    // The slider's text: an integer as that number, text as the default.
    const std::vector<std::pair<AnyCodable, std::string>> temperatures{{AnyCodable(1), "1.0"},
                                                                       {AnyCodable("0.5"), "0.7"},
                                                                       {AnyCodable(3.0), "3.0"},
                                                                       {AnyCodable(true), "1.0"},
                                                                       {AnyCodable(0.44), "0.4"}};
    for (const auto& [stored, text] : temperatures)
        EXPECT_EQ(value({{"provider", "openai"}, {"temperature", stored}}, "temperature"), text);
    EXPECT_EQ(value({{"provider", "openai"}}, "temperature"), "0.7");
    // The slider writes tenths from 0 to 2 and keeps the other keys.
    const std::vector<std::pair<double, double>> slid{
        {0.30000000000000004, 0.3}, {0.7, 0.7}, {1.96, 2.0}, {2.4, 2.0}, {-0.2, 0.0}, {0.04, 0.0}};
    for (const auto& [moved, written] : slid)
        EXPECT_EQ(
            AIActionEditor::setTemperature({{"provider", "local"}, {"temperature", "x"}}, moved),
            (ActionData{{"provider", "local"}, {"temperature", written}}))
            << moved;
    EXPECT_EQ(value({{"provider", "local"}}, "endpoint"), "http://localhost:11434/api/chat");
    // A pick writes the provider alone; the hidden key stays.
    EXPECT_EQ(rules.pick({{"provider", "openai"}, {"apiKey", "<keychain>"}}, 2),
              (ActionData{{"provider", "local"}, {"apiKey", "<keychain>"}}));
}

TEST(CommandFormTablesTest, QivraForm) {
    expectShown(
        "QivraCommandsEditor",
        {
            {"new command",
             defaultActionData("QivraShortcut"),
             std::nullopt,
             {},
             1,
             "Opens the Qivra editor window.",
             false,
             "Open Editor"},
            {"empty", {}, ActionData{{"actionType", 1}, {"subAction", "openEditor"}}, {}, 1},
            {"the name wins",
             {{"subAction", "runShortcut"}, {"actionType", 1}},
             ActionData{{"subAction", "runByName"}, {"actionType", 9}},
             {"shortcutName"},
             9},
            {"zero counts as 1",
             {{"actionType", 0}},
             ActionData{{"actionType", 1}, {"subAction", "openEditor"}},
             {},
             1},
            {"code outside the table",
             {{"actionType", 12}},
             std::nullopt,
             {},
             std::nullopt,
             "Choose a Qivra Control command."},
            {"code as text", {{"actionType", "9"}}, std::nullopt, {"shortcutName"}, 9},
        });
    // A pick writes the code and its name; the name to run stays.
    EXPECT_EQ(formRules("QivraCommandsEditor")->pick({{"shortcutName", "Morning"}}, 5),
              (ActionData{
                  {"shortcutName", "Morning"}, {"actionType", 5}, {"subAction", "toggleEngine"}}));
}

TEST(CommandFormTablesTest, SpeechForm) {
    expectShown("SpeechEditor",
                {
                    {"new command",
                     defaultActionData("SpeechAction"),
                     std::nullopt,
                     {"text", "voice", "rate"},
                     0,
                     "Speaks the text aloud. Leave Voice blank to use the default voice."},
                    {"empty", {}, ActionData{{"subAction", "speak"}}, {"text", "voice", "rate"}, 0},
                    {"alias",
                     {{"subAction", "clipboard"}},
                     ActionData{{"subAction", "speakClipboard"}},
                     {},
                     1,
                     "Reads the current clipboard contents aloud."},
                    {"code alone",
                     {{"actionType", 9}},
                     ActionData{{"actionType", 9}, {"subAction", "setVoice"}},
                     {"voice"},
                     9},
                    {"another case",
                     {{"subAction", "Speak"}},
                     ActionData{{"subAction", "speak"}},
                     {"text", "voice", "rate"},
                     0},
                    {"the older code",
                     {{"Action", 10}, {"subAction", " "}},
                     ActionData{{"Action", 10}, {"subAction", "setRate"}},
                     {"rate"},
                     10},
                    {"name of another type",
                     {{"subAction", 4}, {"rate", "fast"}},
                     ActionData{{"subAction", "speak"}, {"rate", "fast"}},
                     {"text", "voice", "rate"},
                     0},
                });
    // A pick writes the name alone and keeps the hidden rows' keys.
    const ActionData speaking{{"subAction", "speak"}, {"text", "Hi"}, {"rate", 500}};
    EXPECT_EQ(formRules("SpeechEditor")->pick(speaking, 2),
              (ActionData{{"subAction", "cancelSpeech"}, {"text", "Hi"}, {"rate", 500}}));
    EXPECT_EQ(formRules("SpeechEditor")->pick({{"actionType", 9}}, 10),
              (ActionData{{"actionType", 9}, {"subAction", "setRate"}}));
}

TEST(CommandFormTablesTest, GenericForm) {
    expectShown(
        "GenericDataEditor",
        {
            {"empty", {}, std::nullopt, {}, std::nullopt},
            {"keys by code point",
             {{"b", 1}, {"B", 2}, {"a", 3}},
             std::nullopt,
             {"B", "a", "b"},
             std::nullopt},
            {"a key of spaces", {{"  ", "x"}, {"n", 5}}, std::nullopt, {"  ", "n"}, std::nullopt},
        });
    const std::vector<std::pair<AnyCodable, std::string>> texts{
        {AnyCodable(5), "int(5)"},
        {AnyCodable(), "null"},
        {AnyCodable(true), "bool(true)"},
        {AnyCodable(0.5), "double(0.5)"},
        {AnyCodable("int(5)"), "int(5)"},
        {AnyCodable(""), ""},
        {AnyCodable(AnyCodable::Array{1, "a"}), "array([1,\"a\"])"},
        {AnyCodable(AnyCodable::Dictionary{{"k", nullptr}}), "dictionary({\"k\":null})"},
        {AnyCodable(Bytes{1, 2, 3}), "data(3 bytes)"},
    };
    for (const auto& [value, text] : texts)
        EXPECT_EQ(GenericDataEditor::valueText(value), text);
}

// The forms on an engine with simulated seams and keyring.
class CommandFormEditingTest : public testing::QtEngineSession {
protected:
    static constexpr EntityID commandID = 1;

    void start(std::string pluginClass, ActionData data) {
        DataStore store;
        store.preferences->suggestNameModified = false;
        const EntityID shortcut = store.nextShortcut();
        store.shortcuts.push_back(Shortcut{.id = shortcut, .name = "Forms"});
        store.linkAction({store.nextAction(), "Command", std::move(pluginClass), std::move(data)},
                         shortcut);
        startEngine(store);
        model = std::make_unique<ActionDataModel>(engine, commandID, loop);
        writes = 0;
        engine->dataStore.stream().subscribe([this](const DataStore&) { ++writes; });
    }
    ActionData data() const { return engine->dataStore->action(commandID)->data; }
    SecretFieldModel& showPassword() {
        model = std::make_unique<ActionDataModel>(engine, commandID, loop);
        model->formAppeared();
        return *qobject_cast<SecretFieldModel*>(model->secretField("password"));
    }
    std::string savedDocument() const {
        return platform::readWholeFile(root / "data/qivra-pro/store/DataStore.json").value_or("");
    }

    std::unique_ptr<ActionDataModel> model;
    int writes = 0;
};

TEST_F(CommandFormEditingTest, ThePasswordFieldIsWriteOnly) {
    start("NetworkShortcut", {{"actionType", 3},
                              {"subAction", "mount"},
                              {"server", "smb://nas.local"},
                              {"username", "ada"}});
    auto* field = &showPassword();
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(field->placeholder(), "(optional)");
    EXPECT_FALSE(field->saved());
    field->edit("s3cret");
    engine->commitPendingEditsAndPersist();
    loop.runUntilIdle();
    EXPECT_EQ(data().at("password"), AnyCodable("<keychain>"));
    EXPECT_EQ(keyring.item(plugins::SecretMarker::service,
                           plugins::NetworkCredentialStore::account("smb://nas.local", "ada")),
              "s3cret");
    EXPECT_EQ(savedDocument().find("s3cret"), std::string::npos);

    // Shown again: empty, "password saved"; typing then erasing keeps it.
    field = &showPassword();
    EXPECT_EQ(field->placeholder(), "password saved");
    EXPECT_TRUE(field->saved());
    field->edit("n");
    EXPECT_EQ(data().at("password"), AnyCodable("n"));
    EXPECT_FALSE(field->saved());
    field->edit("");
    EXPECT_EQ(data().at("password"), AnyCodable("<keychain>"));
    EXPECT_TRUE(field->saved());
    QSignalSpy changed(field, &SecretFieldModel::changed);
    field->forget();
    EXPECT_EQ(data().at("password"), AnyCodable(""));
    EXPECT_FALSE(field->saved());
    EXPECT_EQ(field->placeholder(), "(optional)");
    EXPECT_GE(changed.count(), 1);
}

// A key typed into the language-model form goes into the keyring when
// committed, replacing the saved one; the command keeps only the marker.
TEST_F(CommandFormEditingTest, TheAIKeyGoesIntoTheKeyring) {
    const std::string account = plugins::AIActionKeyStore::account("openai");
    keyring.store(plugins::SecretMarker::service, account, "sk-old");
    start("AIAction", {{"provider", "openai"}, {"apiKey", "<keychain>"}});
    model->formAppeared();
    auto* key = qobject_cast<SecretFieldModel*>(model->aiKeyField());
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(key->placeholder(), "key saved");
    EXPECT_EQ(key->typed(), "");

    key->edit("sk-new");
    EXPECT_EQ(data().at("apiKey"), AnyCodable("<keychain>")) << "written before the commit";
    key->commit();
    EXPECT_EQ(keyring.item(plugins::SecretMarker::service, account), "sk-new");
    EXPECT_EQ(data().at("apiKey"), AnyCodable("<keychain>"));
    EXPECT_EQ(key->typed(), "");
    EXPECT_EQ(key->placeholder(), "key saved");
    EXPECT_EQ(key->message(), "");
    engine->commitPendingEditsAndPersist();
    loop.runUntilIdle();
    EXPECT_EQ(keyring.item(plugins::SecretMarker::service, account), "sk-new");
    EXPECT_EQ(savedDocument().find("sk-new"), std::string::npos);

    // A refusing keyring: the key stays in the command, and the form says so.
    keyring.setFailing(true);
    key->edit("sk-other");
    key->commit();
    EXPECT_EQ(data().at("apiKey"), AnyCodable("sk-other"));
    EXPECT_EQ(key->message(), "The keyring could not keep the key, so it stays in this command.");
}

// With the program's workers the keyring is asked off the main thread: the
// field waits, then the command gets the marker, or the key when refused.
TEST_F(CommandFormEditingTest, TheAIKeyGoesIntoTheKeyringOnAWorker) {
    const std::string account = plugins::AIActionKeyStore::account("openai");
    start("AIAction", {{"provider", "openai"}});
    FormSeams seams;
    seams.background = &loop;
    model = std::make_unique<ActionDataModel>(engine, commandID, loop, seams);
    model->formAppeared();
    auto* key = qobject_cast<SecretFieldModel*>(model->aiKeyField());
    key->edit("sk-new");
    key->commit();
    EXPECT_TRUE(key->pending());
    EXPECT_EQ(key->placeholder(), "Waiting for the keyring…");
    EXPECT_EQ(key->typed(), "");
    loop.runUntilIdle();
    EXPECT_FALSE(key->pending());
    EXPECT_EQ(keyring.item(plugins::SecretMarker::service, account), "sk-new");
    EXPECT_EQ(data().at("apiKey"), AnyCodable("<keychain>"));
    EXPECT_EQ(key->placeholder(), "key saved");

    keyring.setFailing(true);
    key->edit("sk-other");
    key->commit();
    loop.runUntilIdle();
    EXPECT_FALSE(key->pending());
    EXPECT_EQ(data().at("apiKey"), AnyCodable("sk-other"));
    EXPECT_EQ(key->message(), "The keyring could not keep the key, so it stays in this command.");
}

// The key field's placeholder says whether the command held a key when shown.
TEST_F(CommandFormEditingTest, TheAIKeyFieldSaysWhetherAKeyWasSaved) {
    const std::vector<std::pair<std::optional<AnyCodable>, QString>> table{
        {std::nullopt, "API Key"},
        {AnyCodable(""), "API Key"},
        {AnyCodable(5), "API Key"},
        {AnyCodable("<keychain>"), "key saved"},
        {AnyCodable("sk-in-the-clear"), "key saved"},
    };
    start("AIAction", {{"provider", "openai"}});
    for (const auto& [stored, placeholder] : table) {
        ActionData data{{"provider", "openai"}};
        if (stored) data["apiKey"] = *stored;
        engine->dataStore.edit([&](DataStore& store) { store.actions[0].data = data; });
        writes = 0;
        model = std::make_unique<ActionDataModel>(engine, commandID, loop);
        model->formAppeared();
        const auto* key = qobject_cast<SecretFieldModel*>(model->aiKeyField());
        EXPECT_EQ(key->placeholder(), placeholder) << Json(data).dump();
        EXPECT_EQ(key->typed(), "") << "the saved key came back into the field";
        EXPECT_EQ(writes, 0);
    }
}

TEST_F(CommandFormEditingTest, ShowingWritesOnceAndEditsKeepTheOtherKeys) {
    start("DocumentShortcut", {{"subAction", "openWith"}, {"order", 5}});
    model->formAppeared();
    EXPECT_EQ(writes, 1);
    model->formAppeared();
    EXPECT_EQ(writes, 1) << "a second showing writes";
    model->setOpenWith("/usr/share/applications/org.gnome.Calculator.desktop",
                       "org.gnome.Calculator");
    EXPECT_EQ(writes, 3);  // the path, then the name
    EXPECT_EQ(
        data(),
        (ActionData{{"subAction", "openWith"},
                    {"order", 5},
                    {"actionType", 2},
                    {"applicationPath", "/usr/share/applications/org.gnome.Calculator.desktop"},
                    {"appName", "org.gnome.Calculator"}}));
}

// Values typed into the plain form are stored as strings; Add overwrites,
// ignores an empty key and then empties both fields.
TEST_F(CommandFormEditingTest, ThePlainFormStoresTextAndAddsKeys) {
    start("SomePluginOfTheFuture", {{"n", 5}, {"on", true}});
    model->formAppeared();
    EXPECT_EQ(writes, 0);
    auto& form = *qobject_cast<GenericDataEditorModel*>(model->genericEditor());
    EXPECT_EQ(form.keys(), (QStringList{"n", "on"}));
    EXPECT_EQ(form.valueText("n"), "int(5)");
    QSignalSpy keysChanged(&form, &GenericDataEditorModel::keysChanged);
    form.setValue("n", "6");
    EXPECT_EQ(data(), (ActionData{{"n", "6"}, {"on", true}}));
    EXPECT_EQ(form.valueText("n"), "6");
    EXPECT_EQ(keysChanged.count(), 0) << "a row being typed in was rebuilt";

    form.setNewValue("x");
    form.add();
    EXPECT_EQ(data(), (ActionData{{"n", "6"}, {"on", true}}));
    EXPECT_EQ(form.newValue(), "x");
    form.setNewKey("on");
    form.add();
    EXPECT_EQ(data(), (ActionData{{"n", "6"}, {"on", "x"}}));
    EXPECT_EQ(form.newKey(), "");
    EXPECT_EQ(form.newValue(), "");
    form.setNewKey(" ");
    form.add();
    EXPECT_EQ(data(), (ActionData{{" ", ""}, {"n", "6"}, {"on", "x"}}));
    EXPECT_EQ(form.keys(), (QStringList{" ", "n", "on"}));
    EXPECT_EQ(keysChanged.count(), 1);
}

TEST_F(CommandFormEditingTest, TheHttpTimeoutIsADoubleAndTextThatIsNoNumberWritesNothing) {
    start("WebAPIAction", {{"timeout", 10}});
    model->formAppeared();
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(model->numberText("timeout", 30, false), "10");
    EXPECT_FALSE(model->setNumberText("timeout", "abc", false));
    EXPECT_EQ(data().at("timeout"), AnyCodable(10));
    EXPECT_TRUE(model->setNumberText("timeout", "12.5", false));
    EXPECT_EQ(data().at("timeout"), AnyCodable(12.5));
    model->pick(1);
    EXPECT_EQ(data().at("method"), AnyCodable("POST"));
}

TEST_F(CommandFormEditingTest, NumberFieldsIgnoreTextThatIsNoNumber) {
    start("FinderWindowShortcut", {{"actionType", 1}, {"customWindow", true}, {"windowW", 640}});
    EXPECT_FALSE(model->setNumberText("windowW", "abc", true));
    EXPECT_EQ(data().at("windowW"), AnyCodable(640));
    EXPECT_EQ(model->numberText("windowH", 600, true), "600");
    EXPECT_TRUE(model->setNumberText("windowH", "480", true));
    EXPECT_EQ(data().at("windowH"), AnyCodable(480));

    model->setPauseNumber("duration", "abc");
    EXPECT_EQ(data().at("duration"), AnyCodable(0.0));
    model->setString("soundName", "");
    EXPECT_EQ(data().at("soundName"), AnyCodable(""));
}

}  // namespace
}  // namespace qivra::editor
