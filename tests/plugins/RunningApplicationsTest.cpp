#include "plugins/apps-windows-ui/applications/RunningApplications.h"

#include <gtest/gtest.h>

#include "platform/paths/AppPaths.h"
#include "platform/sim/SimWorkspace.h"
#include "plugins/apps-windows-ui/applications/FrontApplicationRecord.h"

namespace qivra::plugins {
namespace {

using platform::ActivationPolicy;
using platform::RunningApplication;

RunningApplication gedit() {
    return {"org.gnome.gedit",
            "Text Editor",
            "/usr/share/applications/org.gnome.gedit.desktop",
            41,
            ActivationPolicy::Regular,
            false};
}

TEST(RunningApplications, KeepsOnlyRegularApplicationsInWorkspaceOrder) {
    platform::SimWorkspace workspace;
    workspace.launch({"tray", "Tray", std::nullopt, 5, ActivationPolicy::Accessory, false});
    workspace.launch(gedit());
    workspace.launch({"daemon", "Daemon", std::nullopt, 6, ActivationPolicy::Prohibited, false});
    workspace.launch({"firefox", "Firefox", std::nullopt, 7, ActivationPolicy::Regular, false});
    std::vector<std::int32_t> pids;
    for (const auto& application : regularRunningApplications(workspace))
        pids.push_back(application.pid);
    EXPECT_EQ(pids, (std::vector<std::int32_t>{41, 7}));
}

TEST(RunningApplications, NormalizesQueriesThatNamePaths) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"  Safari \t", "Safari"},
        {"   ", ""},
        {"/Applications/Safari.app", "Safari"},
        {"Safari.app", "Safari"},
        {"SAFARI.APP", "SAFARI"},
        {"Tools/My App", "My App"},
        {"/usr/share/applications/org.gnome.gedit.desktop/", "org.gnome.gedit"},
        {"gedit\n", "gedit\n"},
    };
    for (const auto& [query, expected] : cases)
        EXPECT_EQ(normalizedAppName(query), expected) << query;
}

TEST(RunningApplications, MatchesByNamePathFileNameOrIdentifier) {
    const auto home = platform::AppPaths::homeFolder().string();
    RunningApplication local = gedit();
    local.bundlePath = home + "/.local/share/applications/notes.desktop";
    const std::vector<std::tuple<RunningApplication, std::string, bool>> cases = {
        {gedit(), "text editor", true},
        {gedit(), "  Text Editor  ", true},
        {gedit(), "/usr/share/applications/org.gnome.gedit.desktop", true},
        {gedit(), "/opt/other/editor.desktop", false},
        {gedit(), "/usr/share/applications/org.gnome.gedit.desktop ", true},  // by file name
        {gedit(), "ORG.GNOME.GEDIT", true},
        {gedit(), "gedit", false},
        {gedit(), "   ", false},
        {local, "~/.local/share/applications/notes.desktop", true},
        {local, "Notes", true},
        {RunningApplication{}, "", false},
    };
    for (const auto& [application, query, expected] : cases)
        EXPECT_EQ(applicationMatches(application, query), expected) << "'" << query << "'";
}

TEST(FrontApplicationRecord, RemembersOnlyLiveRegularUserApplications) {
    platform::SimWorkspace workspace("qivra-pro");
    FrontApplicationRecord record;
    EXPECT_FALSE(record.lastUserApplication());

    record.rememberUserApplication(gedit(), workspace);
    ASSERT_TRUE(record.lastUserApplication());
    EXPECT_EQ(record.lastUserApplication()->pid, 41);

    RunningApplication own{"qivra-pro", "Qivra Pro", std::nullopt, 9, ActivationPolicy::Regular};
    RunningApplication tray{"tray", "Tray", std::nullopt, 5, ActivationPolicy::Accessory};
    RunningApplication ended = gedit();
    ended.pid = 77;
    ended.terminated = true;
    for (const auto& ignored : {own, tray, ended})
        record.rememberUserApplication(ignored, workspace);
    EXPECT_EQ(record.lastUserApplication(), ProcessRef::of(gedit()));
}

}  // namespace
}  // namespace qivra::plugins
