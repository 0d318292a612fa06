#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "app/MoveNewAppToAppFolder/ApplicationsInstallPrompt.h"
#include "app/MoveNewAppToAppFolder/ApplicationsMover.h"
#include "platform/linux/PosixProcessRunner.h"
#include "platform/sim/SimAlertPresenter.h"
#include "platform/sim/SimProcessRunner.h"
#include "platform/sim/SimTrash.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/support/TempFolder.h"

namespace qivra::app {
namespace {

namespace fs = std::filesystem;

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

std::string read(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A download folder with the running copy, an applications folder holding
// an older one, and the seams recorded.
struct MoverRig {
    testing::TempFolder root;
    platform::InMemoryUserDefaults defaults;
    platform::SimProcessRunner processes;
    platform::SimTrash trash{root.path() / "trash"};
    fs::path running = root.path() / "Downloads" / "qivra-pro";
    fs::path applications = root.path() / "Applications";
    int terminations = 0;
    int names = 0;
    bool failSwap = false;

    MoverRig() {
        processes.addProgram("/bin/sh", platform::ProcessResult{});
        write(running, "new");
        write(applications / "qivra-pro", "old");
    }
    ApplicationsMover mover() {
        return ApplicationsMover({defaults, processes, trash, applications, running, 4321,
                                  "org.example.qivra", [this] { ++terminations; },
                                  [this](const fs::path& from, const fs::path& to) {
                                      if (failSwap && to == applications / "qivra-pro" &&
                                          from.filename().string().starts_with(".app-install-"))
                                          throw fs::filesystem_error(
                                              "swap", from, to,
                                              std::make_error_code(std::errc::permission_denied));
                                      fs::rename(from, to);
                                  },
                                  [this] { return std::to_string(++names); }});
    }
    std::vector<std::string> leftovers() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(applications))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

TEST(ApplicationsMoverTest, SwapsTheCopyInAndRelaunchesWithArguments) {
    MoverRig rig;
    auto mover = rig.mover();
    std::error_code error;
    ASSERT_TRUE(mover.copyToApplicationsAndRelaunch(error)) << error.message();
    EXPECT_EQ(read(rig.applications / "qivra-pro"), "new");
    EXPECT_EQ(rig.leftovers(), std::vector<std::string>{"qivra-pro"});
    EXPECT_EQ(rig.defaults.stringValue(mover.pendingTrashKey()), rig.running.string());
    ASSERT_EQ(rig.processes.calls().size(), 1u);
    EXPECT_EQ(rig.processes.calls()[0].arguments,
              ApplicationsMover::relaunchArguments(4321, rig.applications / "qivra-pro"));
    EXPECT_EQ(rig.terminations, 1);
}

TEST(ApplicationsMoverTest, AFailedSwapLeavesTheOldCopyInPlace) {
    MoverRig rig;
    rig.failSwap = true;
    auto mover = rig.mover();
    std::error_code error;
    EXPECT_FALSE(mover.copyToApplicationsAndRelaunch(error));
    EXPECT_EQ(error, std::errc::permission_denied);
    EXPECT_EQ(read(rig.applications / "qivra-pro"), "old");
    EXPECT_EQ(rig.leftovers(), std::vector<std::string>{"qivra-pro"}) << "no staging, no backup";
    EXPECT_EQ(rig.defaults.value(mover.pendingTrashKey()), std::nullopt);
    EXPECT_TRUE(rig.processes.calls().empty());
    EXPECT_EQ(rig.terminations, 0);
}

TEST(ApplicationsMoverTest, StaleCopyIsTrashedUnlessItIsTheRunningOne) {
    struct Case {
        const char* name;
        bool staleIsRunning;
    };
    for (const Case c : {Case{"another copy", false}, Case{"the running copy", true}}) {
        SCOPED_TRACE(c.name);
        MoverRig rig;
        rig.running = rig.applications / "qivra-pro";
        const fs::path stale =
            c.staleIsRunning ? rig.running : rig.root.path() / "Downloads" / "qivra-pro";
        auto mover = rig.mover();
        rig.defaults.setValue(mover.pendingTrashKey(), stale.string());
        mover.trashStaleCopyIfNeeded();
        EXPECT_EQ(rig.defaults.value(mover.pendingTrashKey()), std::nullopt);
        EXPECT_EQ(fs::exists(stale), c.staleIsRunning);
    }
}

TEST(ApplicationsInstallPromptTest, AnswersDecideTheMove) {
    struct Case {
        const char* name;
        std::vector<int> answers;  // main dialog, then the next ones
        bool moved, skipStored;
        std::size_t dialogs;
    };
    const Case cases[] = {
        {"move, replacing", {0, 0}, true, false, 2},
        {"move, not replacing", {0, 1}, false, false, 2},
        {"why, then move", {1, 0, 0}, true, false, 3},
        {"why, then not", {1, 1}, false, false, 2},
        {"not now", {2}, false, false, 1},
        {"never again", {3}, false, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MoverRig rig;
        platform::VirtualTimeLoop loop;
        platform::SimAlertPresenter alerts(loop);
        for (const int answer : c.answers)
            alerts.scriptAnswer(answer);
        auto mover = rig.mover();
        ApplicationsInstallPrompt prompt(mover, alerts, "Qivra Pro");
        prompt.presentIfNeeded(false);
        prompt.presentIfNeeded(false);  // once per run
        EXPECT_EQ(alerts.shown().size(), c.dialogs);
        EXPECT_EQ(read(rig.applications / "qivra-pro"), c.moved ? "new" : "old");
        EXPECT_EQ(rig.terminations, c.moved ? 1 : 0);
        EXPECT_EQ(mover.skipPrompt(), c.skipStored);
    }
}

TEST(ApplicationsInstallPromptTest, NoDialogWhenSkippedRefusedOrInPlace) {
    MoverRig rig;
    platform::VirtualTimeLoop loop;
    platform::SimAlertPresenter alerts(loop);
    auto mover = rig.mover();
    ApplicationsInstallPrompt skipped(mover, alerts, "Qivra Pro");
    skipped.presentIfNeeded(true);
    mover.setSkipPrompt();
    ApplicationsInstallPrompt refused(mover, alerts, "Qivra Pro");
    refused.presentIfNeeded(false);
    EXPECT_TRUE(alerts.shown().empty());
    // In place: the copy moved away from goes to the trash, no dialog.
    rig.running = rig.applications / "qivra-pro";
    const auto stale = rig.root.path() / "Downloads" / "qivra-pro";
    auto placed = rig.mover();
    rig.defaults.setValue(placed.pendingTrashKey(), stale.string());
    ApplicationsInstallPrompt inPlace(placed, alerts, "Qivra Pro");
    inPlace.presentIfNeeded(false);
    EXPECT_TRUE(alerts.shown().empty());
    EXPECT_FALSE(fs::exists(stale));
}

// The relaunch through a real shell: a path holding a quote, blanks and a
// command substitution reaches the program as one argument, and nothing
// in it runs.
TEST(ApplicationsMoverTest, RelaunchPathIsOneArgumentNeverShellText) {
    testing::TempFolder root;
    const fs::path folder = root.path() / "it's a $(touch x) folder";
    const fs::path program = folder / "run me";
    const fs::path said = root.path() / "said";
    write(program, "#!/bin/sh\nprintf '%s' \"$0\" > '" + said.string() + "'\n");
    fs::permissions(program, fs::perms::owner_all);
    // A process that has ended, so the shell does not wait.
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    ASSERT_GT(gone, 0);
    waitpid(gone, nullptr, 0);
    const auto before = fs::current_path();
    ASSERT_FALSE(fs::exists(before / "x"));
    platform::PosixProcessRunner().start(ApplicationsMover::relaunchArguments(gone, program));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (read(said).empty()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the relaunch never ran";
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(read(said), program.string());
    EXPECT_FALSE(fs::exists(before / "x"));
    EXPECT_FALSE(fs::exists(folder / "x"));
}

}  // namespace
}  // namespace qivra::app
