#include <gtest/gtest.h>

#include "app/updates/CheckForUpdatesViewModel.h"
#include "app/updates/UpdaterNotificationForwarder.h"
#include "platform/linux/PackageManagerUpdater.h"
#include "platform/sim/SimAlertPresenter.h"
#include "platform/sim/SimInstallLocation.h"
#include "platform/sim/SimUpdater.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/support/TempFolder.h"

namespace qivra::app {
namespace {

constexpr const char* requested = "qvCheckForUpdatesRequested";
constexpr const char* automaticChanged = "qvAutomaticUpdatesChanged";

TEST(UpdaterNotificationForwarderTest, StoredSettingFirstThenEachNotice) {
    platform::NotificationCenter notifications;
    platform::SimUpdater updater;
    ASSERT_TRUE(updater.automaticallyChecksForUpdates());
    UpdaterNotificationForwarder forwarder(updater, notifications, false);
    EXPECT_FALSE(updater.automaticallyChecksForUpdates()) << "off before any notice";

    notifications.post(requested);
    EXPECT_EQ(updater.checks(), 1);

    struct Case {
        const char* name;
        std::optional<platform::UserInfoValue> enabled;
        bool before, after;
    };
    const Case cases[] = {
        {"true", true, false, true},
        {"false", false, true, false},
        {"the text true", "true", false, false},
        {"a number", 1, false, false},
        {"missing", std::nullopt, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        updater.setAutomaticallyChecksForUpdates(c.before);
        platform::UserInfo info;
        if (c.enabled) info["enabled"] = *c.enabled;
        notifications.post(automaticChanged, info);
        EXPECT_EQ(updater.automaticallyChecksForUpdates(), c.after);
    }
    EXPECT_EQ(updater.checks(), 1);
}

TEST(CheckForUpdatesViewModelTest, FollowsTheUpdaterAndPostsTheRequest) {
    platform::NotificationCenter notifications;
    platform::SimUpdater updater;
    UpdaterNotificationForwarder forwarder(updater, notifications, true);
    updater.setCanCheckForUpdates(false);
    CheckForUpdatesViewModel item(updater, notifications);
    EXPECT_FALSE(item.canCheckForUpdates());
    int changed = 0;
    QObject::connect(&item, &CheckForUpdatesViewModel::canCheckForUpdatesChanged,
                     [&changed] { ++changed; });
    updater.setCanCheckForUpdates(true);
    updater.setCanCheckForUpdates(true);
    EXPECT_TRUE(item.canCheckForUpdates());
    EXPECT_EQ(changed, 1);
    item.checkForUpdates();
    EXPECT_EQ(updater.checks(), 1);
}

TEST(InstallLocationTest, InstalledByWholePathComponents) {
    testing::TempFolder root;
    const auto home = root.path() / "home";
    std::filesystem::create_directories(home / ".local/bin");
    std::filesystem::create_directories(root.path() / "links");
    // A link into /usr/bin counts where it leads.
    std::filesystem::create_symlink("/usr/bin/env", root.path() / "links/qivra-pro");
    struct Case {
        std::filesystem::path program;
        bool installed, packageManaged;
    };
    const Case cases[] = {
        {"/usr/bin/qivra-pro", true, true},
        {"/usr/local/bin/qivra-pro", true, false},
        {"/opt/q/bin/qivra-pro", true, true},
        {home / ".local/bin/qivra-pro", true, false},
        {root.path() / "links/qivra-pro", true, true},
        {"/usrx/bin/qivra-pro", false, false},
        {"/usr", false, false},
        {home / "src/build/app/qivra-pro", false, false},
        {home / ".localx/bin/qivra-pro", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        const auto place = platform::SimInstallLocation(c.program, home).place();
        EXPECT_EQ(place.installed, c.installed);
        EXPECT_EQ(place.packageManaged, c.packageManaged);
    }
}

// The files installed with the program lie in its prefix's share/qivra-pro;
// a program in the build tree reads the build's copies.
TEST(InstallLocationTest, TheProgramsDataIsInItsPrefixOrTheBuildTree) {
    const std::pair<std::filesystem::path, std::filesystem::path> cases[] = {
        {"/usr/bin/qivra-pro", "/usr/share/qivra-pro"},
        {"/opt/qivra/bin/qivra-share", "/opt/qivra/share/qivra-pro"},
        {"/home/u/.local/bin/qivra-pro", "/home/u/.local/share/qivra-pro"},
        {"/home/u/src/build/app/qivra-pro", "/home/u/src/build/programdata"},
        {"/home/u/src/build/share/qivra-share", "/home/u/src/build/programdata"},
        {"/home/u/src/build2/bin/qivra-pro", "/home/u/src/build2/share/qivra-pro"}};
    for (const auto& [program, data] : cases)
        EXPECT_EQ(platform::programDataFolder(program, "/home/u/src/build",
                                              "/home/u/src/build/programdata"),
                  data)
            << program;
}

// Every copy says how it was installed and how to update it: a package's
// copy names the package manager, a copy built from source names its source
// tree and the make step that brings the update.
TEST(PackageManagerUpdaterTest, EachCopySaysHowItWasInstalledAndHowToUpdateIt) {
    struct Case {
        std::filesystem::path program;
        std::string title;
        std::string text;
    };
    const std::string pull =
        "To update it, bring /home/u/src up to date (for example with git pull) ";
    const Case cases[] = {
        {"/usr/bin/qivra-pro", "Updates Come from Your Package Manager",
         "Qivra Pro was installed by your system's package manager, which also brings its "
         "updates. Use your desktop's software updater to get new versions."},
        {"/opt/qivra/bin/qivra-pro", "Updates Come from Your Package Manager",
         "Qivra Pro was installed by your system's package manager, which also brings its "
         "updates. Use your desktop's software updater to get new versions."},
        {"/usr/local/bin/qivra-pro", "Qivra Pro Was Installed with make install",
         "This copy was installed into /usr/local with make install from the source tree "
         "/home/u/src. " +
             pull + "and run make install in /home/u/src again."},
        {"/home/u/.local/bin/qivra-pro", "Qivra Pro Was Installed with make install",
         "This copy was installed into /home/u/.local with make install from the source tree "
         "/home/u/src. " +
             pull + "and run make install in /home/u/src again."},
        {"/home/u/src/build/app/qivra-pro", "Qivra Pro Runs from Its Build Tree",
         "This copy runs from its build tree, /home/u/src/build, built from the source tree "
         "/home/u/src. " +
             pull + "and run make in /home/u/src again."},
        // A build folder's name that only starts like the build tree's.
        {"/home/u/src/build2/bin/qivra-pro", "Qivra Pro Was Installed with make install",
         "This copy was installed into /home/u/src/build2 with make install from the source "
         "tree /home/u/src. " +
             pull + "and run make install in /home/u/src again."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        platform::VirtualTimeLoop loop;
        platform::SimAlertPresenter alerts(loop);
        platform::SimInstallLocation location(c.program, "/home/u");
        platform::PackageManagerUpdater updater(location, alerts,
                                                {"/home/u/src", "/home/u/src/build"});
        EXPECT_FALSE(updater.automaticallyChecksForUpdates()) << "never checks by itself";
        updater.checkForUpdates();
        ASSERT_EQ(alerts.shown().size(), 1u);
        EXPECT_EQ(alerts.shown()[0].title, c.title);
        EXPECT_EQ(alerts.shown()[0].text, c.text);
    }
}

}  // namespace
}  // namespace qivra::app
