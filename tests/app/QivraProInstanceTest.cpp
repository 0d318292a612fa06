#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <string>

#include "tests/support/CommandOutput.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/RunToken.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestTree.h"

namespace qivra {
namespace {

namespace fs = std::filesystem;

using testing::commandOutput;

bool ownsBusName() {
    return commandOutput(
               "dbus-send --session --print-reply --dest=org.freedesktop.DBus "
               "/org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner "
               "string:com.halvane.qivrapro")
               .find("boolean true") != std::string::npos;
}

// The class and title of the window the window manager calls active.
std::string activeWindowClassAndTitle() {
    const std::string root = commandOutput("xprop -root _NET_ACTIVE_WINDOW");
    const auto hash = root.find("# ");
    if (hash == std::string::npos) return {};
    const std::string id = root.substr(hash + 2, root.find_first_of(",\n", hash) - hash - 2);
    if (id == "0x0") return {};
    return commandOutput("xprop -id " + id + " WM_CLASS _NET_WM_NAME");
}

int exitCode(testing::ChildProcess& process) {
    return WIFEXITED(process.status()) ? WEXITSTATUS(process.status()) : -1;
}

// A user starts Qivra Pro a second time from the applications menu: the
// running copy's editor comes forward and the new one ends at once.
TEST(QivraProInstance, ASecondLaunchBringsTheRunningCopyForwardAndEnds) {
    testing::TempFolder home;
    testing::FieldDesktop desktop(home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD));
    const auto first = desktop.startQivraPro(testing::inBuildTree(QIVRA_PRO), DataStore{});
    const fs::path lock = testing::QivraPro::dataFolder(home.path()) / "QivraPro.instance.lock";
    const std::string firstPid = std::to_string(first->process().pid()) + "\n";
    ASSERT_TRUE(testing::eventually([&] { return ownsBusName(); }));
    EXPECT_EQ(platform::readWholeFile(lock).value_or(""), firstPid);
    EXPECT_EQ(activeWindowClassAndTitle().find("qivra-pro"), std::string::npos)
        << "no window by itself";

    testing::QivraPro second(testing::inBuildTree(QIVRA_PRO), home.path());
    EXPECT_TRUE(testing::eventually([&] { return !second.process().running(); }));
    EXPECT_EQ(exitCode(second.process()), 0);
    EXPECT_EQ(platform::readWholeFile(lock).value_or(""), firstPid);
    std::string active;
    EXPECT_TRUE(testing::eventually([&] {
        active = activeWindowClassAndTitle();
        return active.find("\"qivra-pro\"") != std::string::npos &&
               active.find("Editor") != std::string::npos;
    })) << active;
    EXPECT_TRUE(first->process().running());
}

// A script runs a shortcut by name with the run token it read from the
// keyring; without the token nothing runs.
TEST(QivraProInstance, TheRunVerbNeedsTheRunTokenAndPrintsTheDialog) {
    testing::TempFolder home;
    testing::FieldDesktop desktop(home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD));
    DataStore store = testing::typingStore({.keycode = 40, .modifiers = 0x180000}, "hi", false);
    store.shortcuts[0].name = "daily report";
    const auto app = desktop.startQivraPro(testing::inBuildTree(QIVRA_PRO), store);
    const std::string token = testing::storedRunToken();
    ASSERT_FALSE(token.empty());
    const std::string environment = "XDG_DATA_HOME='" + (home / "data").string() + "' ";
    const std::string keyring =
        " Qivra Pro keeps it in your keyring: secret-tool lookup service "
        "com.halvane.qivrapro account urlSchemeRunToken\n";
    EXPECT_EQ(
        commandOutput(environment + testing::inBuildTree(QIVRA_PRO).string() +
                      " --run '  Daily Report ' 2>&1; echo \"exit $?\""),
        "This request needs the Qivra run token. Set QIVRA_RUN_TOKEN to it; QIVRA_RUN_TOKEN is "
        "not set." +
            keyring + "exit 1\n");
    EXPECT_EQ(commandOutput(environment + "QIVRA_RUN_TOKEN=wrong " +
                            testing::inBuildTree(QIVRA_PRO).string() +
                            " --run '  Daily Report ' 2>&1; echo \"exit $?\""),
              "This request needs the Qivra run token. QIVRA_RUN_TOKEN holds another token than "
              "the one Qivra Pro keeps." +
                  keyring + "exit 1\n");
    EXPECT_EQ(desktop.text(), "") << "nothing ran";
    EXPECT_EQ(commandOutput(environment + "QIVRA_RUN_TOKEN='" + token + "' " +
                            testing::inBuildTree(QIVRA_PRO).string() +
                            " --run '  Daily Report '; echo \"exit $?\""),
              "Ran shortcut \"Daily Report\".\nexit 0\n");
    EXPECT_EQ(desktop.textOnce("hi"), "hi");
    EXPECT_EQ(commandOutput(environment + testing::inBuildTree(QIVRA_PRO).string() +
                            " --status; echo \"exit $?\""),
              "Qivra engine is running.\nexit 0\n");
    EXPECT_EQ(
        commandOutput(environment + testing::inBuildTree(QIVRA_PRO).string() + " --list-shortcuts"),
        "1\tdaily report\n");
    EXPECT_EQ(commandOutput(environment + testing::inBuildTree(QIVRA_PRO).string() +
                            " --run-id 4294967296 2>&1"),
              "This request needs the Qivra run token. Set QIVRA_RUN_TOKEN to it; "
              "QIVRA_RUN_TOKEN is not set." +
                  keyring);
}

// With no copy running, the verbs for the running copy, stopping its engine
// among them, say so in one sentence on standard error, start nothing and
// end with status 1.
TEST(QivraProInstance, VerbsSayWhenNoCopyRuns) {
    testing::TempFolder home;
    const std::string environment = "XDG_DATA_HOME='" + (home / "data").string() +
                                    "' XDG_CONFIG_HOME='" + (home / "config").string() + "' ";
    for (const char* verb :
         {"--stop", "--list-shortcuts", "--status", "--run Greeting", "--run-id=3"}) {
        SCOPED_TRACE(verb);
        EXPECT_EQ(commandOutput(environment + testing::inBuildTree(QIVRA_PRO).string() + " " +
                                verb + " 2>&1 >/dev/null; echo \"exit $?\""),
                  "Qivra Pro is not running.\nexit 1\n");
        EXPECT_EQ(commandOutput(environment + testing::inBuildTree(QIVRA_PRO).string() + " " +
                                verb + " 2>/dev/null"),
                  "")
            << "nothing on standard output";
    }
    EXPECT_FALSE(ownsBusName()) << "no copy was started";
    EXPECT_FALSE(fs::exists(testing::QivraPro::dataFolder(home.path()) / "QivraPro.instance.lock"))
        << "no copy took the instance lock";
}

// A shell command leaves a program running after Qivra Pro quits: it holds
// none of Qivra Pro's files open, so the next start runs as the only copy.
TEST(QivraProInstance, AShellCommandsChildOutlivingTheApplicationDoesNotKeepTheNextStartOut) {
    testing::TempFolder home;
    testing::FieldDesktop desktop(home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD));
    const fs::path childPid = home / "child.pid";
    const DataStore store =
        testing::hotkeyStore({.keycode = 40, .modifiers = 0x180000}, "CommandShortcut",
                             {{"command", "sleep 120 </dev/null >/dev/null 2>&1 & echo $! > '" +
                                              childPid.string() + "'"}});
    auto first = desktop.startQivraPro(testing::inBuildTree(QIVRA_PRO), store);
    const std::string token = testing::storedRunToken();
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(
        commandOutput("XDG_DATA_HOME='" + (home / "data").string() + "' QIVRA_RUN_TOKEN='" + token +
                      "' " + testing::inBuildTree(QIVRA_PRO).string() + " --run Greeting"),
        "Ran shortcut \"Greeting\".\n");
    pid_t child = 0;
    ASSERT_TRUE(testing::eventually([&] {
        child = std::atoi(platform::readWholeFile(childPid).value_or("0").c_str());
        return child > 0;
    }));
    first->process().stop();
    ASSERT_EQ(::kill(child, 0), 0) << "the shell command's child outlived the application";

    testing::QivraPro next(testing::inBuildTree(QIVRA_PRO), home.path());
    const fs::path lock = testing::QivraPro::dataFolder(home.path()) / "QivraPro.instance.lock";
    EXPECT_TRUE(testing::eventually([&] {
        return platform::readWholeFile(lock).value_or("") ==
                   std::to_string(next.process().pid()) + "\n" &&
               ownsBusName();
    })) << "the next start holds the lock";
    EXPECT_TRUE(next.process().running());
    ::kill(child, SIGKILL);
}

}  // namespace
}  // namespace qivra
