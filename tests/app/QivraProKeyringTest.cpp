#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/ProcessCpu.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/StatusNotifierWatcher.h"
#include "tests/support/TempFolder.h"

namespace qivra {
namespace {

constexpr const char* waitingLine = "Waiting for the keyring to unlock";

// The labels of the bolt's menu as the panel reads it.
std::vector<std::string> boltMenu(const testing::StatusNotifierWatcher& watcher) {
    if (watcher.items.empty()) return {};
    return testing::menuLabels(testing::menuLayout(watcher.items.front()));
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
    testing::FieldDesktop desktop(home.path(), QIVRA_TEST_TEXTFIELD);
    ASSERT_TRUE(testing::lockLoginKeyring()) << testing::keyringCallError();
    const auto digest = home.path() / "data/QivraPro/mcp-token.sha256";

    const auto qivraPro = desktop.startQivraPro(
        QIVRA_PRO, testing::typingStore({.keycode = 40, .modifiers = 0x180000}, "hi", false));
    ASSERT_TRUE(testing::eventually([&] { return watcher.items.size() == 1; }));
    std::vector<std::string> menu;
    ASSERT_TRUE(testing::eventually([&] {
        menu = boltMenu(watcher);
        return !menu.empty() && menu.front() == waitingLine;
    })) << (menu.empty() ? "no menu" : menu.front());

    // Waiting costs (next to) nothing.
    const pid_t pid = qivraPro->process().pid();
    const double before = testing::cpuSeconds(pid);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_LT(testing::cpuSeconds(pid) - before, 0.5);
    EXPECT_FALSE(std::filesystem::exists(digest));

    ASSERT_TRUE(testing::unlockLoginKeyring()) << testing::keyringCallError();
    EXPECT_TRUE(testing::eventually([&] { return std::filesystem::exists(digest); }));
    EXPECT_TRUE(testing::eventually([&] {
        menu = boltMenu(watcher);
        return !menu.empty() && menu.front() != waitingLine;
    }));
    EXPECT_EQ(menu.back(), "Quit Qivra Pro");
}

}  // namespace
}  // namespace qivra
