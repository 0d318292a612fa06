#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/files/AtomicFile.h"
#include "tests/support/BareSessionBus.h"
#include "tests/support/ProcessCpu.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/QtLoop.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/StatusNotifierWatcher.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestTree.h"

namespace qivra {
namespace {

constexpr const char* waitingLine = "Waiting for the keyring to unlock";

// The labels of the bolt's menu as the panel reads it.
std::vector<std::string> boltMenu(const testing::StatusNotifierWatcher& watcher) {
    if (watcher.items.empty()) return {};
    return testing::menuLabels(testing::menuLayout(watcher.items.front()));
}

// The CPU seconds `pid` uses over `span`, this test's Qt loop served meanwhile.
double cpuOver(pid_t pid, std::chrono::seconds span) {
    const double before = testing::cpuSeconds(pid);
    testing::runQtLoopFor(span);
    return testing::cpuSeconds(pid) - before;
}

// The CPU seconds `pid` uses over ten seconds of waiting, from the first
// second in which it used next to none (30 s at most): the tail of its
// start-up (the editor's first frames, 0.2 s here, which a busy machine
// stretches past 0.5 s) is not waiting.
double cpuOverTenSeconds(pid_t pid) {
    for (int second = 0; second < 30; ++second)
        if (cpuOver(pid, std::chrono::seconds(1)) <= 0.02) break;
    return cpuOver(pid, std::chrono::seconds(10));
}

// Whether SIGTERM ends the process of its own accord, as fast as the
// tests' usual stop expects (five seconds, then it is killed).
bool quitsOnSigterm(testing::ChildProcess& process) {
    ::kill(process.pid(), SIGTERM);
    return testing::eventually([&] { return !process.running(); }, 5) &&
           WIFEXITED(process.status()) && WEXITSTATUS(process.status()) == 0;
}

std::string textOf(const std::filesystem::path& file) {
    return platform::readWholeFile(file).value_or("");
}

// A user whose keyring is locked when qivra-pro starts (its unlock prompt
// waiting, gcr's prompter on the display): the bolt comes at once and
// the keyboard is listened to; what needs a secret (here the MCP client
// token) waits without a spin, and the menu says so; unlocking the keyring
// brings it without a restart.
TEST(QivraProKeyring, ALockedKeyringHoldsBackOnlyWhatNeedsASecret) {
    testing::QtTestApp<QCoreApplication> app;
    testing::StatusNotifierWatcher watcher;
    ASSERT_TRUE(watcher.registered());
    testing::TempFolder home;
    testing::FieldDesktop desktop(home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD));
    ASSERT_TRUE(testing::lockLoginKeyring()) << testing::keyringCallError();
    const auto digest = home.path() / "data/qivra-pro/mcp/mcp-token.sha256";

    const auto qivraPro = desktop.startQivraPro(
        testing::inBuildTree(QIVRA_PRO),
        testing::typingStore({.keycode = 40, .modifiers = 0x180000}, "hi", false));
    ASSERT_TRUE(testing::eventually([&] { return watcher.items.size() == 1; }));
    std::vector<std::string> menu;
    ASSERT_TRUE(testing::eventually([&] {
        menu = boltMenu(watcher);
        return !menu.empty() && menu.front() == waitingLine;
    })) << (menu.empty() ? "no menu" : menu.front());

    // Waiting costs (next to) nothing.
    EXPECT_LT(cpuOverTenSeconds(qivraPro->process().pid()), 0.5);
    EXPECT_FALSE(std::filesystem::exists(digest));

    ASSERT_TRUE(testing::unlockLoginKeyring()) << testing::keyringCallError();
    EXPECT_TRUE(testing::eventually([&] { return std::filesystem::exists(digest); }));
    EXPECT_TRUE(testing::eventually([&] {
        menu = boltMenu(watcher);
        return !menu.empty() && menu.front() != waitingLine;
    }));
    EXPECT_EQ(menu.back(), "Quit Qivra Pro");
}

// A desktop without a tray whose locked keyring cannot show its prompt:
// gnome-keyring runs on a session bus that starts no prompter, so the
// unlock prompt fails. The editor opens in the tray's stead, the debug log
// says what waits, waiting costs next to nothing, and SIGTERM ends it.
TEST(QivraProKeyring, WithoutATrayAndWithAFailingPromptItWaitsQuietlyAndQuitsOnSigterm) {
    testing::TempFolder home;
    testing::BareSessionBus session(home.path());
    ASSERT_TRUE(session.ready());
    testing::QtTestApp<QCoreApplication> app;
    testing::FieldDesktop desktop(home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD));
    desktop.stopTray();
    ASSERT_TRUE(testing::lockLoginKeyring()) << testing::keyringCallError();

    const auto qivraPro = desktop.startQivraPro(
        testing::inBuildTree(QIVRA_PRO),
        testing::typingStore({.keycode = 40, .modifiers = 0x180000}, "hi", false));
    const auto debugLog = home.path() / "state/qivra-pro/log/qivra_debug.log";
    ASSERT_TRUE(testing::eventually([&] {
        const auto logged = textOf(debugLog);
        return logged.find("No system tray") != std::string::npos &&
               logged.find(waitingLine) != std::string::npos;
    })) << textOf(debugLog);

    EXPECT_LT(cpuOverTenSeconds(qivraPro->process().pid()), 0.5);
    EXPECT_FALSE(std::filesystem::exists(home.path() / "data/qivra-pro/mcp/mcp-token.sha256"));
    EXPECT_TRUE(quitsOnSigterm(qivraPro->process()));
}

// No Secret Service on the session bus at all (none runs, none can be
// started): what needs a secret fails at once in the keyring's words, no
// waiting line, nothing spins, and SIGTERM ends it.
TEST(QivraProKeyring, WithNoKeyringAtAllItFailsAtOnceIdlesAndQuitsOnSigterm) {
    testing::TempFolder home;
    testing::QtTestApp<QCoreApplication> app;
    testing::FieldDesktop desktop(home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD));
    // qivra-pro's bus, from here on: the desktop's keyring is not on it.
    testing::BareSessionBus session(home.path());
    ASSERT_TRUE(session.ready());

    const auto errors = home.path() / "errors.txt";
    const auto qivraPro = desktop.startQivraPro(
        testing::inBuildTree(QIVRA_PRO),
        testing::typingStore({.keycode = 40, .modifiers = 0x180000}, "hi", false), {}, {}, errors);
    ASSERT_TRUE(testing::eventually([&] {
        return textOf(errors).find(
                   "No MCP client token for agents: The system keyring could not") !=
               std::string::npos;
    })) << textOf(errors);

    EXPECT_LT(cpuOverTenSeconds(qivraPro->process().pid()), 0.5);
    EXPECT_EQ(textOf(home.path() / "state/qivra-pro/log/qivra_debug.log").find(waitingLine),
              std::string::npos);
    EXPECT_TRUE(quitsOnSigterm(qivraPro->process()));
}

}  // namespace
}  // namespace qivra
