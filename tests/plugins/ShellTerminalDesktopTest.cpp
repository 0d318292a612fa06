#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/linux/LinuxScriptHost.h"
#include "platform/linux/PosixProcessRunner.h"
#include "plugins/input-text-scripts/ShellCommandPlugin.h"
#include "tests/plugins/WorkerRun.h"
#include "tests/support/TempFolder.h"

namespace qivra::plugins {
namespace {

// The terminal route on this desktop: Debian's x-terminal-emulator (xterm)
// opens a window in which the line runs; xterm tells its shell the window
// through WINDOWID.
TEST(ShellTerminalDesktop, TheLineRunsInAVisibleTerminalWindow) {
    testing::TempFolder folder;
    const auto written = folder / "ran";
    platform::LinuxScriptHost scripts;
    const platform::PosixProcessRunner processes;
    ShellCommandPlugin plugin(scripts, processes, ShellCommandPlugin::availableShell());
    const std::string line = "echo \"$WINDOWID $PPID\" > '" + written.string() + ".part' && mv '" +
                             written.string() + ".part' '" + written.string() + "'";
    AnyCodableMap command;
    command["command"] = AnyCodable(line);
    command["runInTerminal"] = AnyCodable(true);
    EXPECT_EQ(testing::described(plugin.execute(command, {})), "Opened Terminal and ran:\n" + line);

    for (int wait = 0; wait < 1000 && !std::filesystem::exists(written); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    long window = 0;
    pid_t terminal = 0;
    std::ifstream(written) >> window >> terminal;
    EXPECT_GT(window, 0) << "no terminal window";
    ASSERT_GT(terminal, 0);
    kill(terminal, SIGTERM);  // the interactive shell keeps the window open
}

}  // namespace
}  // namespace qivra::plugins
