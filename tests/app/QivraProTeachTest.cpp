#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <nlohmann/json.hpp>

#include "platform/files/AtomicFile.h"
#include "tests/support/AccessibilityBus.h"
#include "tests/support/AccessibleUser.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FakeEnvironment.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestTree.h"

namespace qivra {
namespace {

namespace fs = std::filesystem;

const std::string sentinel = "Sentinel-in-the-field";
const std::string typedSecret = "typed-secret-7";

// Brings a window of `pid` to the front, as a pager does, and waits until it is.
bool activate(pid_t pid) {
    platform::LinuxWorkspace workspace(
        "qivra-pro", testing::fakeEnvironment({{"DISPLAY", std::getenv("DISPLAY")}}));
    return testing::eventually([&] {
        const auto front = workspace.frontmostApplication();
        if (front && front->pid == pid) return true;
        workspace.activate(pid);
        return false;
    });
}

// A user gives the coach a key and a loopback endpoint, records a task in
// the Qt controls from the editor's Teach area (a click into "Search",
// "hello", a scroll, a click into "Password", a secret, Ctrl+S), stops,
// asks for a shortcut and creates it. The model is asked once, and neither
// the secret typed nor the one the field held reaches the request, the
// data file or the log. Every control is found by its accessible name and
// used with XTEST only.
TEST(QivraProTeachTest, AUserTeachesAShortcutAndThePasswordStaysOut) {
    testing::TempFolder home;
    testing::AccessibilityBus bus;
    ASSERT_TRUE(bus.ready());
    testing::FieldDesktop desktop{home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD)};
    testing::LoopbackHttpServer server;
    server.respond(
        200,
        nlohmann::json{{"choices",
                        {{{"message",
                           {{"role", "assistant"},
                            {"content", R"({"name": "Search Hello", "description": "Types hello.",
                                "actions": [{"pluginType": "KeyShortcut", "name": "Save",
                                "data": {"keycode": 1}}]})"}}}}}}}
            .dump());
    // Preferences opens on the AI Coach tab.
    const auto app =
        desktop.startQivraPro(testing::inBuildTree(QIVRA_PRO), DataStore{},
                              "qvOpenEditorAtLaunch=true\nqvSelectedPreferencesTab=7\n",
                              {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_ACCESSIBILITY=1"});
    const pid_t pid = app->process().pid();
    testing::AccessibleUser user;
    auto& screenReader = user.screenReader;
    ASSERT_TRUE(testing::eventually([&] { return screenReader.firstWindowActive(pid); }))
        << "the editor window is active";

    // The coach's model: a loopback endpoint and a key.
    const std::string endpoint = server.baseURL() + "/v1/chat/completions";
    user.keys.chord({XK_Control_L, XK_comma});
    ASSERT_TRUE(screenReader.settledCentreOf(pid, "AI Provider", std::nullopt));
    ASSERT_TRUE(user.click(pid, "Advanced endpoint"));
    ASSERT_TRUE(user.typeInto(pid, "Custom Endpoint (optional)", endpoint, endpoint));
    ASSERT_TRUE(user.click(pid, "Show key", ATSPI_ROLE_PUSH_BUTTON));
    ASSERT_TRUE(user.typeInto(pid, "API key", "sk-test", "sk-test"));
    ASSERT_TRUE(user.click(pid, "Save Key", ATSPI_ROLE_PUSH_BUTTON));
    ASSERT_TRUE(testing::eventually([&] { return user.fieldText(pid, "API key").empty(); }));
    user.keys.chord({XK_Alt_L, XK_F4});
    ASSERT_TRUE(testing::eventually(
        [&] { return !screenReader.centreOf(pid, "AI Provider", std::nullopt); }));

    // The controls, whose password field already holds a secret.
    testing::ChildProcess controls({testing::inBuildTree(QIVRA_TEST_CONTROLS),
                                    (home.path() / "controls.json").string(), "0", "0", sentinel},
                                   {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"});
    std::optional<testing::AtspiButtons::Point> search, password;
    ASSERT_TRUE(testing::eventually([&] {
        search = screenReader.centreOf(controls.pid(), "Search", ATSPI_ROLE_TEXT);
        password = screenReader.centreOf(controls.pid(), "Password", ATSPI_ROLE_PASSWORD_TEXT);
        return search && password;
    })) << "the controls";

    ASSERT_TRUE(activate(pid));
    ASSERT_TRUE(user.click(pid, "Teach"));
    ASSERT_TRUE(user.click(pid, "Start Recording", ATSPI_ROLE_PUSH_BUTTON));
    ASSERT_TRUE(screenReader.settledCentreOf(pid, "Stop Recording", ATSPI_ROLE_PUSH_BUTTON));
    ASSERT_TRUE(activate(controls.pid()));
    const auto recorded = [&](int count) {
        return testing::eventually([&] {
            return screenReader
                .centreOf(pid, std::to_string(count) + " events captured", std::nullopt)
                .has_value();
        });
    };
    ASSERT_TRUE(recorded(1)) << "the switch to the controls";
    user.keys.click(search->x, search->y);
    ASSERT_TRUE(recorded(2));
    user.keys.type("hello");
    // A pause of the user's: the wheel, which ends the typing.
    user.keys.click(search->x, search->y, 4);
    ASSERT_TRUE(recorded(4));
    user.keys.click(password->x, password->y);
    ASSERT_TRUE(recorded(5));
    user.keys.type(typedSecret);
    user.keys.chord({XK_Control_L, XK_s});
    ASSERT_TRUE(recorded(7));

    // Back in the editor: the switch to it and the press of Stop are no events.
    ASSERT_TRUE(activate(pid));
    ASSERT_TRUE(user.click(pid, "Stop Recording", ATSPI_ROLE_PUSH_BUTTON));
    ASSERT_TRUE(
        screenReader.settledCentreOf(pid, "Analyze & Suggest Shortcut", ATSPI_ROLE_PUSH_BUTTON));
    EXPECT_TRUE(recorded(7));
    ASSERT_TRUE(user.click(pid, "Analyze & Suggest Shortcut", ATSPI_ROLE_PUSH_BUTTON));
    ASSERT_TRUE(user.click(pid, "Create Shortcut", ATSPI_ROLE_PUSH_BUTTON)) << app->activityLog();
    ASSERT_TRUE(screenReader.settledCentreOf(
        pid, "\"Search Hello\" has been added. Use Save & Activate to make it live.",
        std::nullopt));
    const auto stored = [&] {
        return platform::readWholeFile(testing::QivraPro::dataFolder(home.path()) /
                                       "DataStore.json")
            .value_or("{}");
    };
    ASSERT_TRUE(testing::eventually([&] {
        const DataStore store = DataStore::decodeDocument(stored());
        return store.shortcuts.size() == 1 && store.shortcuts[0].name == "Search Hello";
    })) << stored();
    ASSERT_TRUE(user.click(pid, "OK", ATSPI_ROLE_PUSH_BUTTON));

    ASSERT_EQ(server.requests().size(), 1u);
    const std::string prompt = server.requests().front().body;
    // The events in the order they happened.
    std::size_t at = 0;
    for (const char* step : {"Search", "hello", "Password", "[secure text]", "Ctrl+s"}) {
        const auto found = prompt.find(step, at);
        EXPECT_NE(found, std::string::npos) << step << " in order in " << prompt;
        if (found != std::string::npos) at = found;
    }
    for (const auto& secret : {sentinel, typedSecret}) {
        EXPECT_EQ(prompt.find(secret), std::string::npos) << secret;
        EXPECT_EQ(stored().find(secret), std::string::npos) << secret;
        EXPECT_EQ(app->activityLog().find(secret), std::string::npos) << secret;
    }
}

// A user records a click and typing into xterm, which has no accessibility
// of its own: the X11 listener hears both, the count follows while the
// recording runs, and Stop lists the events.
TEST(QivraProTeachTest, ARecordingOfXtermListsTheClickAndTheTyping) {
    testing::TempFolder home;
    testing::AccessibilityBus bus;
    ASSERT_TRUE(bus.ready());
    testing::FieldDesktop desktop{home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD)};
    const auto app = desktop.startQivraPro(
        testing::inBuildTree(QIVRA_PRO), DataStore{}, "qvOpenEditorAtLaunch=true\n",
        {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_ACCESSIBILITY=1"});
    const pid_t pid = app->process().pid();
    testing::AccessibleUser user;
    auto& screenReader = user.screenReader;
    ASSERT_TRUE(testing::eventually([&] { return screenReader.firstWindowActive(pid); }))
        << "the editor window is active";
    // Where the user clicks: inside the terminal's text, which starts at the
    // place asked for less openbox's frame.
    testing::ChildProcess xterm({"xterm", "-geometry", "60x12+700+300"});
    const testing::AtspiButtons::Point inside{760, 380};
    platform::LinuxWorkspace workspace(
        "qivra-pro", testing::fakeEnvironment({{"DISPLAY", std::getenv("DISPLAY")}}));
    ASSERT_TRUE(testing::eventually([&] { return workspace.application(xterm.pid()).has_value(); }))
        << "xterm's window";

    ASSERT_TRUE(activate(pid));
    ASSERT_TRUE(user.click(pid, "Teach"));
    ASSERT_TRUE(user.click(pid, "Start Recording", ATSPI_ROLE_PUSH_BUTTON));
    ASSERT_TRUE(screenReader.settledCentreOf(pid, "Stop Recording", ATSPI_ROLE_PUSH_BUTTON));
    ASSERT_TRUE(activate(xterm.pid()));
    const auto counted = [&](int count) {
        return testing::eventually([&] {
            return screenReader
                .centreOf(pid, std::to_string(count) + " events captured", std::nullopt)
                .has_value();
        });
    };
    ASSERT_TRUE(counted(1)) << "the switch to xterm";
    user.keys.click(inside.x, inside.y);
    ASSERT_TRUE(counted(2)) << "the click";
    user.keys.type("echo taught");
    // The typing is one event once something else comes: the wheel.
    user.keys.click(inside.x, inside.y, 4);
    ASSERT_TRUE(counted(4)) << "the typing and the scroll";

    ASSERT_TRUE(activate(pid));
    ASSERT_TRUE(user.click(pid, "Stop Recording", ATSPI_ROLE_PUSH_BUTTON));
    ASSERT_TRUE(
        screenReader.settledCentreOf(pid, "Analyze & Suggest Shortcut", ATSPI_ROLE_PUSH_BUTTON));
    const auto xtermName = workspace.application(xterm.pid())->localizedName.value_or("Unknown");
    for (const std::string& row :
         {"Switch to " + xtermName, "Click on \"unknown element\" in " + xtermName,
          "Type \"echo taught\" in " + xtermName, "Scroll in " + xtermName})
        EXPECT_TRUE(screenReader.nameStartingWith(pid, row + ", ").has_value()) << row;
}

}  // namespace
}  // namespace qivra
