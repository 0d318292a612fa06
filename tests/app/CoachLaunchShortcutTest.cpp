#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <X11/keysym.h>

#include "coach-agent/QivraCoachContextProvider.h"
#include "engine/DataPersistence.h"
#include "platform/linux/DesktopApplicationCatalog.h"
#include "platform/linux/NoCloudStorage.h"
#include "platform/linux/XkbKeyboardLayout.h"
#include "platform/settings/UserDefaults.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/TempFolder.h"

#include "tests/support/TestTree.h"
#include "tests/support/XTestKeys.h"

namespace qivra {
namespace {

// A user on an X11 desktop asks the coach (here without a running engine)
// for a launch hotkey; qivra-pro, started afterwards on the same data,
// fires it from the keyboard.
TEST(CoachDesktopTest, AHotkeyTheCoachCreatedFiresInQivraPro) {
    testing::TempFolder home;
    testing::FieldDesktop desktop{home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD)};
    std::ofstream(home / "data/applications/org.qivra.FieldDemo.desktop")
        << "[Desktop Entry]\nType=Application\nName=Field Demo\nExec="
        << testing::inBuildTree(QIVRA_TEST_TEXTFIELD).string() << " %f\n";
    const auto environment =
        testing::fakeEnvironment({{"XDG_DATA_HOME", (home / "data").string()},
                                  {"XDG_STATE_HOME", (home / "state").string()},
                                  {"XDG_CONFIG_HOME", (home / "config").string()},
                                  {"XDG_DATA_DIRS", "/nonexistent"},
                                  {"HOME", home.path().string()},
                                  {"DISPLAY", std::getenv("DISPLAY")}});
    const auto paths = platform::AppPaths::fromEnvironment(environment);

    {
        platform::VirtualTimeLoop loop;
        platform::NoCloudStorage noCloud;
        CloudSyncManager sync(noCloud, paths, loop);
        LegacyPlistReader legacy(LegacyFolders::of(paths));
        DataPersistence persistence({sync, legacy, loop, [](DataStore&) { return false; }});
        platform::NotificationCenter notifications;
        platform::InMemoryUserDefaults defaults;
        platform::DesktopApplicationCatalog applications(environment);
        CoachManualLibrary manuals(paths.coachManualsFolder(), notifications, loop, applications);
        ManualCache cache(paths.coachCacheFolder(), defaults, loop);
        QivraCoachContextProvider::Hooks hooks;
        hooks.engineProvider = [] { return std::shared_ptr<QVEngine>(); };
        hooks.appPathResolver = applicationResolver(applications);
        QivraCoachContextProvider coach(
            std::move(hooks),
            {manuals,
             cache,
             {},
             KeyCodeMap(std::make_shared<platform::XkbKeyboardLayout>(environment)),
             {},
             nullptr,
             &persistence});
        // ("Create a hotkey shortcut to run …" asks how to make a first shortcut.)
        const auto answer = coach.handleLocalActionRequest("Add a hotkey to launch Field Demo");
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->message,
                  "I created a Qivra shortcut named \"Launch Field Demo\" with Super+Alt+Shift+F.\n"
                  "The shortcut was saved to Qivra's data. If Qivra is already running in another "
                  "process, restart it or use Save & Activate there.");
    }

    testing::QivraPro app(testing::inBuildTree(QIVRA_PRO), home.path());
    ASSERT_TRUE(testing::eventually([&] { return app.logged(testing::listeningText); }))
        << app.activityLog();
    // Control, Option and Shift are Super, Alt and Shift on X11.
    testing::XTestKeys user;
    user.chord({XK_Super_L, XK_Alt_L, XK_Shift_L, XK_f});
    EXPECT_TRUE(testing::eventually([&] { return app.logged("Triggered", "Launch Field Demo"); }))
        << app.activityLog();
    app.process().stop();
}

}  // namespace
}  // namespace qivra
