#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/files/AtomicFile.h"
#include "tests/support/AccessibilityBus.h"
#include "tests/support/BareSessionBus.h"
#include "tests/support/GnomeKeyring.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestTree.h"
#include "tests/support/UnixSocketPeers.h"
#include "tests/support/XvfbServer.h"

namespace qivra {
namespace {

// What goes before qivra-pro, as at the end of a desktop session.
enum class Gone { accessibilityBus, sessionBus, keyring, display };

std::string nameOf(Gone gone) {
    switch (gone) {
        case Gone::accessibilityBus:
            return "AccessibilityBus";
        case Gone::sessionBus:
            return "SessionBus";
        case Gone::keyring:
            return "Keyring";
        case Gone::display:
            return "Display";
    }
    return "";
}

class QivraProExitTest : public ::testing::TestWithParam<Gone> {};

// qivra-pro runs on a session of the test's own: its X server, session bus
// (which starts nothing by itself, so a stopped accessibility bus stays
// stopped), keyring and accessibility bus. One of them goes first; once
// qivra-pro has let go of it, SIGTERM ends it (it may have ended already:
// a lost session bus or display ends it). The status is 0, or 1 for a
// lost display as the manual says; nothing aborts; the data file and the
// activity log are whole.
TEST_P(QivraProExitTest, QuitsCleanlyWhateverWentBeforeIt) {
    const Gone gone = GetParam();
    testing::TempFolder home;
    testing::XvfbServer server;
    auto session = std::make_unique<testing::BareSessionBus>(home.path());
    ASSERT_TRUE(session->ready());
    // The keyring talks to the test over the bus: none when the bus goes.
    auto keyring = gone == Gone::sessionBus
                       ? nullptr
                       : std::make_unique<testing::GnomeKeyring>(home.path() / "keyring");
    auto accessibility = std::make_unique<testing::AccessibilityBus>();
    ASSERT_TRUE(accessibility->ready());

    const DataStore store = testing::typingStore(
        {.keycode = testing::keyK, .modifiers = testing::commandOption}, "hi", false);
    const auto dataFile = testing::QivraPro::dataFolder(home.path()) / "DataStore.json";
    std::filesystem::create_directories(dataFile.parent_path());
    platform::writeFileAtomically(dataFile, store.encodeDocument());
    const auto errors = home.path() / "errors.txt";
    testing::QivraPro app(testing::inBuildTree(QIVRA_PRO), home.path(),
                          {"DISPLAY=" + server.display(), "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"},
                          errors);
    ASSERT_TRUE(testing::eventually([&] { return app.logged(testing::listeningText); }))
        << app.activityLog();
    const pid_t pid = app.process().pid();

    switch (gone) {
        case Gone::accessibilityBus: {
            // Both Qt's bridge and the accessibility backend are on the bus;
            // they have noticed it went once they closed their connections.
            const auto connections =
                testing::socketsConnectedTo(pid, testing::firstChild(accessibility->launcherPid()));
            ASSERT_FALSE(connections.empty());
            accessibility.reset();
            ASSERT_TRUE(
                testing::eventually([&] { return !testing::holdsAnySocket(pid, connections); }));
            break;
        }
        case Gone::sessionBus:
            session.reset();
            break;
        case Gone::keyring:
            keyring.reset();
            break;
        case Gone::display:
            server.stop();
            break;
    }
    if (gone == Gone::sessionBus || gone == Gone::display) {
        EXPECT_TRUE(testing::eventually([&] { return !app.process().running(); }))
            << "a session without its bus or display is over";
    }
    if (app.process().running()) ::kill(pid, SIGTERM);
    ASSERT_TRUE(testing::eventually([&] { return !app.process().running(); }));

    const int status = app.process().status();
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status) << "\n"
                                   << platform::readWholeFile(errors).value_or("");
    EXPECT_EQ(WEXITSTATUS(status), gone == Gone::display ? 1 : 0);
    const std::string said = platform::readWholeFile(errors).value_or("");
    EXPECT_EQ(said.find("assertion"), std::string::npos) << said;
    const DataStore kept = DataStore::decodeDocument(platform::readWholeFile(dataFile).value());
    ASSERT_EQ(kept.shortcuts.size(), 1u);
    EXPECT_EQ(kept.shortcuts[0].name, "Greeting");
    EXPECT_EQ(kept.actions, store.actions);
    EXPECT_TRUE(app.logged(testing::listeningText)) << "the activity log reads whole";
}

INSTANTIATE_TEST_SUITE_P(WhatWentFirst, QivraProExitTest,
                         ::testing::Values(Gone::accessibilityBus, Gone::sessionBus, Gone::keyring,
                                           Gone::display),
                         [](const auto& info) { return nameOf(info.param); });

}  // namespace
}  // namespace qivra
