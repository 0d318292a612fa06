#include "plugins/files-system/system/SystemPlugin.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/sim/SimSystemCommands.h"
#include "platform/sim/SimTrash.h"
#include "tests/plugins/WorkerRun.h"
#include "tests/support/TempFolder.h"

namespace qivra::plugins {
namespace {

using platform::SystemCommand;
using testing::described;

constexpr const char* unknown = "failure: Unknown system action. Choose one from the menu.";
constexpr const char* emptied = "Emptied the Trash.";

class SystemPluginTest : public ::testing::Test {
protected:
    testing::TempFolder root;
    platform::SimSystemCommands commands;
    platform::SimTrash trash{root.path() / "Trash"};
    SystemPlugin plugin{commands, trash};
};

TEST_F(SystemPluginTest, NamesDecideBeforeCodesAndOnlyNoNameAtAllRestarts) {
    struct Case {
        AnyCodableMap data;
        std::string result;
        std::vector<SystemCommand> performed;
    };
    const std::string restarted =
        "Asked the session manager to restart. Confirm the dialog if one appears.";
    const Case cases[] = {
        {{}, restarted, {SystemCommand::restart}},
        {{{"actionType", 0}}, restarted, {SystemCommand::restart}},
        {{{"subAction", " "}}, restarted, {SystemCommand::restart}},
        {{{"actionType", 0}, {"subAction", "eject"}},
         "Asked the system to eject removable disks.",
         {SystemCommand::eject}},
        {{{"subAction", "shutDown"}, {"actionType", 4}},
         "Asked the session manager to shut down. Confirm the dialog if one appears.",
         {SystemCommand::shutDown}},
        {{{"Action", "4"}},
         "Asked the session manager to log out. Confirm the dialog if one appears.",
         {SystemCommand::logOut}},
        // "actionType" 0 is read, so "Action" is not.
        {{{"actionType", 0}, {"Action", 5}}, restarted, {SystemCommand::restart}},
        {{{"subAction", "screenSaver"}}, "Started the screen saver.", {SystemCommand::screenSaver}},
        {{{"subAction", "hideDock"}}, "Toggled Dock auto-hide.", {SystemCommand::dockAutoHide}},
        {{{"subAction", "sleep"}}, "Putting the computer to sleep.", {SystemCommand::sleep}},
        {{{"subAction", "sleep"}, {"sleepWakeType", 1}},
         "Putting the computer to sleep. Scheduled wake is not supported on this system, so no "
         "wake time was "
         "set.",
         {SystemCommand::sleep}},
        // A name that is no command never restarts; a code still decides.
        {{{"subAction", "Trash"}}, unknown, {}},
        {{{"subAction", "reboot"}, {"actionType", 0}}, unknown, {}},
        {{{"subAction", "Trash"}, {"actionType", 9}},
         "Asked the system to eject removable disks.",
         {SystemCommand::eject}},
        {{{"actionType", 7}}, unknown, {}},
        {{{"actionType", 8}}, unknown, {}},
        {{{"actionType", -1}}, unknown, {}},
    };
    for (const Case& c : cases) {
        platform::SimSystemCommands fresh;
        SystemPlugin plugin(fresh, trash);
        EXPECT_EQ(described(plugin.execute(c.data, {})), c.result);
        EXPECT_EQ(fresh.performed(), c.performed);
        EXPECT_EQ(plugin.validate(c.data).has_value(), c.result == unknown);
    }
}

TEST_F(SystemPluginTest, EmptyingTheTrashDeletesWhatItHolds) {
    std::filesystem::create_directories(trash.folder() / "folder");
    std::ofstream(trash.folder() / "folder" / "a.txt") << "a";
    std::ofstream(trash.folder() / "b.txt") << "b";
    for (const char* name : {"trash", "emptyTrash"}) {
        EXPECT_EQ(described(plugin.execute({{"subAction", name}}, {})), emptied);
        EXPECT_TRUE(std::filesystem::is_empty(trash.folder()));
    }
    EXPECT_TRUE(commands.performed().empty());
}

TEST_F(SystemPluginTest, TheSystemsRefusalIsTheFailure) {
    commands.fail(SystemCommand::restart, "No session manager is running.");
    EXPECT_EQ(described(plugin.execute({}, {})), "failure: No session manager is running.");
}

}  // namespace
}  // namespace qivra::plugins
