#include "engine/ProcessMonitor.h"

#include <gtest/gtest.h>

#include "platform/sim/SimWorkspace.h"

namespace qivra {
namespace {

using platform::ActivationPolicy;
using platform::RunningApplication;

const std::string mailAppPath = "/usr/share/applications/org.example.Mail.desktop";

RunningApplication mail() {
    return {"org.example.Mail", "Mail", mailAppPath, 20, ActivationPolicy::Regular, false};
}

class ProcessMonitorTest : public ::testing::Test {
protected:
    ProcessMonitorTest() {
        workspace.launch(mail());
        workspace.launch(
            {"org.example.Tray", "Tray", "/usr/bin/tray", 30, ActivationPolicy::Accessory, false});
        workspace.launch(
            {std::nullopt, std::nullopt, std::nullopt, 40, ActivationPolicy::Regular, false});
        workspace.bringToFront(20);
        monitor.onFrontAppChanged = [this](const auto& previous, const auto& current) {
            changes.emplace_back(previous, current);
        };
        monitor.onAppLaunched = [this](const auto& app) { launched.push_back(app); };
        monitor.onAppTerminated = [this](const auto& app) { terminated.push_back(app); };
    }

    platform::SimWorkspace workspace;
    ProcessMonitor monitor{workspace};
    std::vector<std::pair<std::optional<ProcessMonitor::AppInfo>, ProcessMonitor::AppInfo>> changes;
    std::vector<ProcessMonitor::AppInfo> launched, terminated;
};

TEST_F(ProcessMonitorTest, RecordsTheFrontApplicationAtStartAndReportsEveryActivation) {
    monitor.start();
    EXPECT_TRUE(changes.empty());
    const ProcessMonitor::AppInfo mailInfo{"org.example.Mail", "Mail", mailAppPath, 20};
    EXPECT_EQ(monitor.frontApp(), mailInfo);

    workspace.bringToFront(20);  // the same application again
    workspace.bringToFront(40);  // no identifier, no bundle
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].first, mailInfo);
    EXPECT_EQ(changes[0].second, mailInfo);
    EXPECT_EQ(changes[1].first, mailInfo);
    EXPECT_EQ(changes[1].second,
              (ProcessMonitor::AppInfo{std::nullopt, std::nullopt, std::nullopt, 40}));
}

TEST_F(ProcessMonitorTest, FirstActivationWithNothingInFrontAtStartHasNoPrevious) {
    workspace.bringToFront(0);
    monitor.start();
    EXPECT_EQ(monitor.frontApp(), std::nullopt);
    workspace.bringToFront(30);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].first, std::nullopt);
}

TEST_F(ProcessMonitorTest, ReportsLaunchesAndEndsAndKeepsAnEndedFrontApplication) {
    monitor.start();
    workspace.launch({"org.example.Notes", "Notes", "/apps/Notes.desktop", 50,
                      ActivationPolicy::Regular, false});
    workspace.quit(20);
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0].bundleIdentifier, "org.example.Notes");
    ASSERT_EQ(terminated.size(), 1u);
    EXPECT_EQ(terminated[0].processIdentifier, 20);
    // The ended front application stays recorded until the next activation.
    ASSERT_TRUE(monitor.frontApp());
    EXPECT_EQ(monitor.frontApp()->processIdentifier, 20);
}

TEST_F(ProcessMonitorTest, HearsNothingAfterStop) {
    monitor.start();
    monitor.stop();
    workspace.bringToFront(30);
    workspace.launch({"a", "A", "/a.desktop", 60, ActivationPolicy::Regular, false});
    workspace.quit(60);
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(launched.empty());
    EXPECT_TRUE(terminated.empty());
    EXPECT_EQ(monitor.frontApp()->processIdentifier, 20);  // kept after stop
}

TEST_F(ProcessMonitorTest, ListsRegularApplicationsButFindsEveryPolicyRunning) {
    std::vector<std::int32_t> pids;
    for (const auto& app : monitor.runningApps())
        pids.push_back(app.processIdentifier);
    EXPECT_EQ(pids, (std::vector<std::int32_t>{20, 40}));
    // Paths written differently still denote the running application.
    EXPECT_TRUE(monitor.isAppRunning("/other/place/org.example.Mail.desktop"));
    EXPECT_TRUE(monitor.isAppRunning("/usr/bin/tray"));
    EXPECT_FALSE(monitor.isAppRunning("/apps/Absent.desktop"));
}

}  // namespace
}  // namespace qivra
