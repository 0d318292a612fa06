#include <gtest/gtest.h>

#include <fstream>

#include "editor/action-editors/CommandCodeTables.h"
#include "editor/action-editors/CommandHelp.h"
#include "editor/action-editors/SystemSounds.h"
#include "platform/sound/SoundFolders.h"
#include "tests/support/TempFolder.h"

namespace qivra::editor {
namespace {

TEST(CommandHelp, HelpLinesFollowTheirTables) {
    EXPECT_EQ(SoundEditor::commandHelp(1), std::nullopt);
    EXPECT_EQ(SoundEditor::commandHelp(13), std::nullopt);
    EXPECT_EQ(SoundEditor::commandHelp(14), "Set system output volume to 100%.");
    EXPECT_EQ(PauseEditor::commandHelp(0), std::nullopt);
    EXPECT_EQ(PauseEditor::commandHelp(15), std::nullopt);
    EXPECT_EQ(PauseEditor::commandHelp(1),
              "Pause the shortcut for the given number of seconds before continuing.");
    EXPECT_EQ(PauseEditor::commandHelp(14),
              "Wait until the focused window's title changes from its current value.");
    EXPECT_EQ(InterfaceEditor::commandHelp(8), "Choose a UI Element command.");
    EXPECT_EQ(InterfaceEditor::commandHelp(-1), "Choose a UI Element command.");
    EXPECT_EQ(InterfaceEditor::commandHelp(3), "Selects a radio button by its title.");
    EXPECT_EQ(QivraCommandsEditor::commandHelp(0), "Choose a Qivra Control command.");
    EXPECT_EQ(QivraCommandsEditor::commandHelp(10), "Choose a Qivra Control command.");
    EXPECT_EQ(QivraCommandsEditor::commandHelp(9), "Runs another shortcut by its exact name.");
    EXPECT_EQ(FileOperationEditor::commandHelp(9), "Choose a file operation.");
    EXPECT_EQ(FileOperationEditor::commandHelp(3), "Moves the source file or folder to the Trash.");
    EXPECT_EQ(SpeechEditor::commandHelp("SetRate"), "Choose a speech command.");
    EXPECT_EQ(SpeechEditor::commandHelp(""), "Choose a speech command.");
    EXPECT_EQ(
        SpeechEditor::commandHelp("setRate"),
        "Sets the default speaking rate for later Speak commands that leave Rate at default.");
}

TEST(CommandCodeTables, CodesReadFromNamesThenTheStoredCode) {
    struct Case {
        ActionData data;
        std::int64_t menu;
        std::int64_t preference;
    };
    const Case cases[] = {
        {{}, 3, 1},
        {{{"subAction", "menu"}}, 1, 2},
        {{{"subAction", "submenu"}}, 2, 1},
        {{{"subAction", "Click"}}, 3, 1},
        {{{"actionType", "2"}}, 2, 2},
        {{{"actionType", 7}}, 7, 7},
        {{{"subAction", 2}, {"actionType", 1}}, 1, 1},
        {{{"subAction", "prefPane"}}, 3, 3},
        {{{"subAction", "item"}, {"actionType", 0}}, 3, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MenuEditor::commandIndex(c.data), c.menu);
        EXPECT_EQ(PreferenceEditor::commandIndex(c.data), c.preference);
    }
    EXPECT_EQ(InterfaceEditor::subActionName(0), "press");
    EXPECT_EQ(InterfaceEditor::subActionName(8), "press");
    EXPECT_EQ(InterfaceEditor::subActionName(-1), "press");
    EXPECT_EQ(InterfaceEditor::subActionName(7), "wait");
}

TEST(SystemSounds, NamesOnceSortedByCodePoint) {
    testing::TempFolder root;
    const auto system = root / "system";
    const auto user = root / "user";
    std::filesystem::create_directories(system);
    std::filesystem::create_directories(user / "bell.d");
    for (auto name : {"Ping.aiff", "Ping.caf", "Basso.oga", ".hidden"})
        std::ofstream(system / name) << "x";
    for (auto name : {"Ping.wav", "bell.ogg"})
        std::ofstream(user / name) << "x";

    EXPECT_EQ(SoundEditor::availableSounds({system, root / "missing", user}),
              (std::vector<std::string>{".hidden", "Basso", "Ping", "bell"}));
    EXPECT_EQ(SoundEditor::availableSounds({root / "missing"}), std::vector<std::string>{});
}

TEST(SystemSounds, TheUserFolderFollowsTheDataHome) {
    const auto folders = platform::systemSoundFolders(platform::AppPaths::rootedAt("/tmp/home"));
    ASSERT_EQ(folders.size(), 3u);
    EXPECT_EQ(folders[0], "/usr/share/sounds/freedesktop/stereo");
    EXPECT_EQ(folders[2], platform::AppPaths::rootedAt("/tmp/home").dataHome() / "sounds");
}

}  // namespace
}  // namespace qivra::editor
