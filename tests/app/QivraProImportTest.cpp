#include <gtest/gtest.h>

#include <X11/keysym.h>

#include "engine/sharing/ImportExport.h"
#include "platform/files/AtomicFile.h"
#include "tests/support/AccessibilityBus.h"
#include "tests/support/AccessibleUser.h"
#include "tests/support/AtspiButtons.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestTree.h"
#include "tests/support/XTestKeys.h"

namespace qivra {
namespace {

namespace fs = std::filesystem;

// A bundle a user was sent: one shortcut whose command runs a shell line.
std::string sharedBundle() {
    DataStore store;
    const EntityID id = store.nextShortcut();
    store.shortcuts.push_back(Shortcut{.id = id, .name = "Clean Downloads"});
    store.linkAction({store.nextAction(),
                      "Remove Old Files",
                      "CommandShortcut",
                      {{"command", "find ~/Downloads -mtime +30 -delete"}}},
                     id);
    return ImportExport::exportAll(store, Date{});
}

// The user imports a bundle through the real file dialog, sees its shell
// command named, imports it, adds the starter shortcuts, and after a run
// fails takes the failure to the coach area: every control is found by its
// accessible name and used with XTEST clicks and keys only.
TEST(QivraProImportTest, AUserImportsABundleAddsTheStartersAndAsksTheCoachAboutAFailure) {
    testing::TempFolder home;
    testing::FieldDesktop desktop{home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD)};
    testing::AccessibilityBus bus(10);
    ASSERT_TRUE(bus.ready());
    const fs::path folder = home.path() / "received";
    fs::create_directories(folder);
    platform::writeFileAtomically(folder / "cleanup.qvex", sharedBundle());

    // One shortcut, whose shell command fails, on Ctrl+Alt+J.
    const DataStore store =
        testing::hotkeyStore({.keycode = testing::keyJ, .modifiers = testing::commandOption},
                             "CommandShortcut", {{"command", "exit 3"}});
    const std::vector<std::string> environment{"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1",
                                               "QT_ACCESSIBILITY=1"};
    const auto app = desktop.startQivraPro(testing::inBuildTree(QIVRA_PRO), store,
                                           "qvOpenEditorAtLaunch=true\n", environment);
    const pid_t pid = app->process().pid();
    testing::AtspiButtons screenReader;
    testing::XTestKeys user;
    const auto find = [&](const std::string& name, std::optional<AtspiRole> role) {
        std::optional<testing::AtspiButtons::Point> point;
        EXPECT_TRUE(testing::eventually([&] {
            point = screenReader.centreOf(pid, name, role);
            return point.has_value();
        })) << "no \""
            << name << "\" on the accessibility bus";
        return point;
    };
    const auto click = [&](const std::string& name, std::optional<AtspiRole> role) {
        const auto point = find(name, role);
        if (point) user.click(point->x, point->y, 1);
        return point.has_value();
    };
    const auto stored = [&] {
        return DataStore::decodeDocument(
            platform::readWholeFile(testing::QivraPro::dataFolder(home.path()) / "DataStore.json")
                .value_or("{}"));
    };

    // The editor window is up and active before the user clicks in it.
    ASSERT_TRUE(testing::eventually([&] { return screenReader.firstWindowActive(pid); }))
        << "the editor window is active";

    // Import: the real file dialog, the folder typed into its path field.
    ASSERT_TRUE(click("Import shortcuts from a .qvex or .json file", ATSPI_ROLE_PUSH_BUTTON));
    ASSERT_TRUE(testing::AccessibleUser().chooseFile(pid, "Import Qivra Data (.qvex)",
                                                     folder / "cleanup.qvex"));

    // The preview names the shell command; nothing is imported yet.
    ASSERT_TRUE(find("Potentially powerful actions:", std::nullopt));
    ASSERT_TRUE(find("Remove Old Files, CommandShortcut", std::nullopt));
    EXPECT_EQ(stored().shortcuts.size(), 1u);
    ASSERT_TRUE(click("Import", ATSPI_ROLE_PUSH_BUTTON));
    ASSERT_TRUE(find("Imported 1 shortcut, 1 command from 1 file", std::nullopt));
    ASSERT_TRUE(testing::eventually([&] { return stored().shortcuts.size() == 2; }));
    EXPECT_EQ(stored().shortcuts[1].name, "Clean Downloads");
    ASSERT_TRUE(click("OK", ATSPI_ROLE_PUSH_BUTTON));

    // The starter shortcuts.
    ASSERT_TRUE(click("Load 10 starter shortcuts", ATSPI_ROLE_PUSH_BUTTON));
    ASSERT_TRUE(find("Imported 17 shortcuts, 27 actions, 10 triggers, 1 context", std::nullopt));
    ASSERT_TRUE(testing::eventually([&] { return stored().shortcuts.size() == 19; }));
    ASSERT_TRUE(click("OK", ATSPI_ROLE_PUSH_BUTTON));

    // A run fails: no dialog to answer (the tray tells it), the log shows the
    // banner, and Ask Coach asks the coach about it in the coach area.
    user.chord({XK_Control_L, XK_Alt_L, XK_j});
    ASSERT_TRUE(testing::eventually([&] {
        return app->activityLog().find("\"Greet: ") != std::string::npos;
    })) << app->activityLog();
    ASSERT_TRUE(click("Activity Log", std::nullopt));
    ASSERT_TRUE(find("A shortcut failed to run.", std::nullopt));
    ASSERT_TRUE(click("Ask Coach", ATSPI_ROLE_PUSH_BUTTON));
    // The coach's workspace, asked about the failure in a conversation of its own.
    EXPECT_TRUE(find("New Conversation", ATSPI_ROLE_PUSH_BUTTON)) << "the coach area";
    EXPECT_TRUE(testing::eventually([&] {
        return screenReader
            .nameStartingWith(pid, "My shortcut \"Greeting\" failed with this error: ")
            .has_value();
    })) << "the question went to the coach";
    EXPECT_TRUE(find("Message", std::nullopt)) << "a conversation to type into";
    EXPECT_TRUE(testing::eventually([&] {
        return !screenReader.centreOf(pid, "A shortcut failed to run.", std::nullopt);
    })) << "the banner went";
}

}  // namespace
}  // namespace qivra
