#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "engine/LegacyAppDetector.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/InstanceLock.h"
#include "platform/sim/SimConflictWindow.h"
#include "platform/sim/SimSessionBus.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace qivra {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::InstanceLock;
using Outcome = InstanceLock::Outcome;

std::string contents(const fs::path& file) {
    return platform::readWholeFile(file).value_or("?");
}

TEST(InstanceLockTest, HoldsThePidAloneAfterLongerTextAndKeepsOthersOut) {
    testing::TempFolder folder;
    const fs::path file = folder / "QivraPro.instance.lock";
    platform::writeFileAtomically(file, "123456789 and some earlier text\n");
    auto first = InstanceLock::acquire(file, 4711);
    EXPECT_EQ(first.outcome(), Outcome::held);
    EXPECT_EQ(contents(file), "4711\n");
    EXPECT_EQ((fs::status(file).permissions() & fs::perms::all),
              fs::perms::owner_read | fs::perms::owner_write);

    EXPECT_EQ(InstanceLock::acquire(file, 99).outcome(), Outcome::busy);
    EXPECT_EQ(contents(file), "4711\n") << "a busy lock keeps its holder's pid";
    first.release();
    first.release();  // a second release does nothing
    EXPECT_TRUE(fs::exists(file)) << "the file is never deleted";
    EXPECT_EQ(InstanceLock::acquire(file, 12).outcome(), Outcome::held);
}

TEST(InstanceLockTest, NeverFollowsASymlinkNorFailsOnAnUnreadableFolder) {
    testing::TempFolder folder;
    const fs::path target = folder / "elsewhere";
    platform::writeFileAtomically(target, "keep me");
    fs::create_symlink(target, folder / "link.lock");
    EXPECT_EQ(InstanceLock::acquire(folder / "link.lock", 1).outcome(), Outcome::unavailable);
    EXPECT_EQ(contents(target), "keep me");

    fs::create_directory(folder / "closed");
    fs::permissions(folder / "closed", fs::perms::none);
    if (::geteuid() != 0) {
        EXPECT_EQ(InstanceLock::acquire(folder / "closed" / "x.lock", 1).outcome(),
                  Outcome::unavailable);
    }
    fs::permissions(folder / "closed", fs::perms::owner_all);
}

TEST(InstanceLockTest, AChildThatOutlivesTheHolderDoesNotKeepTheNextStartOut) {
    testing::TempFolder folder;
    const fs::path file = folder / "QivraPro.instance.lock";
    auto holder = InstanceLock::acquire(file);
    ASSERT_TRUE(holder.isHeld());
    // A shell command the application started, still running after it quit.
    testing::ChildProcess child({"sleep", "30"});
    holder.release();
    EXPECT_EQ(InstanceLock::acquire(file).outcome(), Outcome::held);
}

class SingleInstanceTest : public ::testing::Test {
protected:
    platform::Environment environment(bool underTest = false) {
        return [underTest](std::string_view name) -> std::optional<std::string> {
            if (underTest && name == LegacyAppDetector::underTestVariable) return "1";
            return std::nullopt;
        };
    }
    fs::path lockFile() const { return folder / "Qivra2" / "QivraPro.instance.lock"; }
    // Counts the hand-offs every copy hears.
    void listen(platform::SessionBus& bus) {
        bus.subscribe(LegacyAppDetector::handoffInterface, LegacyAppDetector::handoffMember,
                      [this] { ++handoffs; });
    }

    testing::TempFolder folder;
    platform::VirtualTimeLoop loop;
    platform::SimWorkspace workspace;
    platform::SimConflictWindow window;
    platform::SimBusDaemon daemon;
    std::vector<int> exits;
    std::function<void(int)> exitProcess = [this](int status) { exits.push_back(status); };
    int handoffs = 0;
};

TEST_F(SingleInstanceTest, TheFirstCopyHoldsTheLockAndTheNameTheSecondHandsOver) {
    platform::SimSessionBus firstBus(daemon), secondBus(daemon);
    listen(firstBus);
    LegacyAppDetector first(workspace, &window, &loop, environment());
    ASSERT_TRUE(first.enforceSingleInstanceAtLaunch(firstBus, lockFile(), exitProcess));
    EXPECT_TRUE(first.holdsInstanceLock());
    EXPECT_EQ(contents(lockFile()), std::to_string(::getpid()) + "\n");
    EXPECT_TRUE(secondBus.hasOtherOwner(LegacyAppDetector::busName));

    LegacyAppDetector second(workspace, &window, &loop, environment());
    const auto before = fs::last_write_time(lockFile());
    EXPECT_FALSE(second.enforceSingleInstanceAtLaunch(secondBus, lockFile(), exitProcess));
    EXPECT_EQ(handoffs, 1);
    EXPECT_EQ(fs::last_write_time(lockFile()), before) << "the lock file is not touched";
    EXPECT_TRUE(exits.empty());
}

TEST_F(SingleInstanceTest, ABusyLockWithoutANameOwnerHandsOverToNobody) {
    platform::SimSessionBus bus(daemon);
    listen(bus);
    fs::create_directories(lockFile().parent_path());
    auto other = InstanceLock::acquire(lockFile(), 1);
    LegacyAppDetector detector(workspace, &window, &loop, environment());
    EXPECT_FALSE(detector.enforceSingleInstanceAtLaunch(bus, lockFile(), exitProcess));
    EXPECT_EQ(handoffs, 0);
    EXPECT_EQ(contents(lockFile()), "1\n");
}

TEST_F(SingleInstanceTest, UnderTestNoLockIsTakenAndALockThatCannotBeOpenedStillLaunches) {
    platform::SimSessionBus bus(daemon);
    LegacyAppDetector underTest(workspace, &window, &loop, environment(true));
    EXPECT_TRUE(underTest.isRunningUnderTest());
    EXPECT_TRUE(underTest.enforceSingleInstanceAtLaunch(bus, lockFile(), exitProcess));
    EXPECT_FALSE(fs::exists(lockFile()));

    fs::create_directories(lockFile().parent_path());
    fs::create_symlink(folder / "target", lockFile());
    LegacyAppDetector detector(workspace, &window, &loop, environment());
    EXPECT_TRUE(detector.enforceSingleInstanceAtLaunch(bus, lockFile(), exitProcess));
    EXPECT_FALSE(detector.holdsInstanceLock());
    EXPECT_FALSE(fs::exists(folder / "target")) << "the link is never followed";
}

TEST_F(SingleInstanceTest, EarlierProductsAreFoundByIdentifierOrNameButNeverAsThisProduct) {
    struct Case {
        std::optional<std::string> bundle;
        std::optional<std::string> name;
        bool legacy;
    };
    const std::vector<Case> cases = {
        {"com.halvane.qivra", "Something", true},
        {"com.halvane.tarnik", std::nullopt, true},
        {"com.halvane.qivra.engine", std::nullopt, true},
        {std::nullopt, "Tarnik Engine", true},
        {"org.example.app", "Qivra", true},
        {"org.example.app", "tarnik", false},  // names are compared exactly
        {"qivra-pro", "Tarnik", false},        // our own identifier is never an earlier product
        {"com.halvane.qivrapro", "Qivra Pro", false},
    };
    for (const auto& c : cases) {
        platform::SimWorkspace session;
        session.launch({c.bundle, c.name, std::nullopt, 500});
        LegacyAppDetector detector(session, nullptr, nullptr, environment());
        EXPECT_EQ(detector.isLegacyQivraRunning(), c.legacy)
            << c.bundle.value_or("-") << " " << c.name.value_or("-");
        EXPECT_EQ(detector.blocksEngineStart(), c.legacy);
    }
    platform::SimWorkspace engineOnly;
    engineOnly.startProcess({600, "Qivra Engine"});
    EXPECT_TRUE(
        LegacyAppDetector(engineOnly, nullptr, nullptr, environment()).isLegacyQivraRunning());
}

TEST_F(SingleInstanceTest, AnEarlierProductAtLaunchReleasesTheLockShowsTheWindowAndExits) {
    platform::SimSessionBus bus(daemon);
    workspace.launch({"com.halvane.qivra", "Qivra", std::nullopt, 700});
    LegacyAppDetector detector(workspace, &window, &loop, environment());
    EXPECT_FALSE(detector.enforceSingleInstanceAtLaunch(bus, lockFile(), exitProcess));
    EXPECT_EQ(exits, std::vector<int>{0});
    EXPECT_FALSE(detector.holdsInstanceLock());
    EXPECT_EQ(InstanceLock::acquire(lockFile()).outcome(), Outcome::held)
        << "released before the window shows";
    ASSERT_EQ(window.modalRuns.size(), 1u);
    EXPECT_EQ(window.modalRuns[0].title, "Quit Classic Qivra First");
    EXPECT_EQ(window.modalRuns[0].button, "Quit Qivra Pro");
}

TEST_F(SingleInstanceTest, TheRunningConflictWindowShowsOnceAndClosesWhenTheEarlierProductQuits) {
    workspace.launch({"com.halvane.tarnik", "Tarnik", std::nullopt, 800});
    LegacyAppDetector detector(workspace, &window, &loop, environment());
    detector.showConflictAlertIfNeeded();
    loop.runUntilIdle();
    detector.showConflictAlertIfNeeded();
    loop.runUntilIdle();
    ASSERT_EQ(window.shown.size(), 1u);
    EXPECT_EQ(window.shown[0].title, "Classic Qivra Is Still Running");
    EXPECT_EQ(window.shown[0].button, "OK");
    EXPECT_EQ(window.raises, 1);

    loop.advanceBy(3s);
    EXPECT_TRUE(window.isVisible());
    workspace.quit(800);
    loop.advanceBy(1s);
    EXPECT_FALSE(window.isVisible());
    detector.showConflictAlertIfNeeded();
    loop.runUntilIdle();
    EXPECT_EQ(window.shown.size(), 1u) << "nothing runs any more";

    workspace.launch({"com.halvane.tarnik", "Tarnik", std::nullopt, 801});
    detector.showConflictAlertIfNeeded();
    loop.runUntilIdle();
    EXPECT_EQ(window.shown.size(), 2u) << "a dismissed window is made anew";
}

TEST_F(SingleInstanceTest, TheLaunchWatchAsksOnlyACopyByItsOwnIdentifierToQuitAndHandsOver) {
    struct Case {
        std::optional<std::string> bundle;
        std::optional<std::string> name;
        std::int32_t pid;
        bool asked;
    };
    const auto self = static_cast<std::int32_t>(::getpid());
    const std::vector<Case> cases = {
        {"qivra-pro", "Something", 900, true},
        {"qivra-pro", std::nullopt, 901, true},
        // Any program may call itself so: a name alone is no copy.
        {"org.example.app", "Qivra Pro", 902, false},
        {std::nullopt, "Qivra Pro", 903, false},
        {"org.example.app", "Editor", 904, false},
        {"qivra-pro", "Qivra Pro", self, false},  // this process
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bundle.value_or("-") + " " + c.name.value_or("-"));
        platform::SimWorkspace session;
        platform::SimSessionBus bus(daemon);
        handoffs = 0;
        listen(bus);
        LegacyAppDetector detector(session, &window, &loop, environment());
        detector.startModernInstanceMonitoring(bus);
        detector.startModernInstanceMonitoring(bus);  // one observation
        session.launch({c.bundle, c.name, std::nullopt, c.pid});
        const auto calls = session.calls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "requestQuit " + std::to_string(c.pid)),
                  c.asked ? 1 : 0);
        EXPECT_EQ(handoffs, c.asked ? 1 : 0) << "this copy hears its own hand-off";
    }
}

TEST_F(SingleInstanceTest, TheLaunchWatchEndsWhenStoppedAndNeverRunsUnderTest) {
    platform::SimSessionBus bus(daemon);
    listen(bus);
    LegacyAppDetector detector(workspace, &window, &loop, environment());
    detector.stopModernInstanceMonitoring();  // without a start: nothing
    detector.startModernInstanceMonitoring(bus);
    EXPECT_TRUE(detector.isWatchingLaunches());
    detector.stopModernInstanceMonitoring();
    workspace.launch({"qivra-pro", "Qivra Pro", std::nullopt, 910});

    LegacyAppDetector underTest(workspace, &window, &loop, environment(true));
    underTest.startModernInstanceMonitoring(bus);
    EXPECT_FALSE(underTest.isWatchingLaunches());
    workspace.launch({"qivra-pro", "Qivra Pro", std::nullopt, 911});
    EXPECT_TRUE(workspace.calls().empty());
    EXPECT_EQ(handoffs, 0);
}

}  // namespace
}  // namespace qivra
