#include <gtest/gtest.h>

#include <X11/keysym.h>
#include "platform/files/AtomicFile.h"
#include "tests/support/AccessibilityBus.h"
#include "tests/support/AccessibleUser.h"
#include "tests/support/AtspiButtons.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestTree.h"
#include "tests/support/XTestKeys.h"

namespace qivra {
namespace {

using testing::commandOption;
using testing::keyJ;

// A user gives an HTTP request command its address, method and an
// Authorization header in the editor: the token goes into the keyring, the
// data file keeps only the marker, the hotkey sends the token to a loopback
// server, and the form shown again reads the marker. Every control is found
// by its accessible name and used with XTEST clicks and keys only; each
// step waits for what the screen reader then reads.
class QivraProWebRequestFormTest : public ::testing::Test {
protected:
    pid_t pid() { return app->process().pid(); }

    void click(const std::string& name, std::optional<AtspiRole> role = std::nullopt) {
        ASSERT_TRUE(user.click(pid(), name, role));
    }
    void typeInto(const std::string& name, const std::string& text, const std::string& shown) {
        ASSERT_TRUE(user.typeInto(pid(), name, text, shown));
    }
    std::string fieldText(const std::string& name) { return user.fieldText(pid(), name); }
    std::string savedDocument() const {
        return platform::readWholeFile(testing::QivraPro::dataFolder(home.path()) /
                                       "DataStore.json")
            .value_or("");
    }

    testing::TempFolder home;
    testing::AccessibilityBus bus;
    testing::FieldDesktop desktop{home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD)};
    testing::AccessibleUser user;
    testing::AtspiButtons& screenReader = user.screenReader;
    testing::LoopbackHttpServer server;
    std::unique_ptr<testing::QivraPro> app;
};

TEST_F(QivraProWebRequestFormTest, AnAuthorizationTokenTypedInTheFormLivesOnlyInTheKeyring) {
    ASSERT_TRUE(bus.ready());
    app = desktop.startQivraPro(
        testing::inBuildTree(QIVRA_PRO),
        testing::hotkeyStore({.keycode = keyJ, .modifiers = commandOption}, "WebAPIAction", {}),
        "qvOpenEditorAtLaunch=true\n",
        {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_ACCESSIBILITY=1"});
    const std::string url = server.baseURL() + "/items";
    const std::string headers = R"({"Authorization": "Bearer t0k3n"})";

    ASSERT_NO_FATAL_FAILURE(click("Greeting"));
    ASSERT_NO_FATAL_FAILURE(click("Edit: Greet", ATSPI_ROLE_PUSH_BUTTON));
    ASSERT_NO_FATAL_FAILURE(typeInto("URL", url, url));
    ASSERT_NO_FATAL_FAILURE(click("POST"));
    ASSERT_TRUE(testing::eventually([&] {
        return screenReader.hasState(pid(), "POST", std::nullopt, ATSPI_STATE_CHECKED);
    })) << "POST is not checked";
    EXPECT_FALSE(screenReader.hasState(pid(), "GET", std::nullopt, ATSPI_STATE_CHECKED));
    ASSERT_NO_FATAL_FAILURE(typeInto("Headers (JSON)", headers, headers));
    ASSERT_NO_FATAL_FAILURE(click("OK", ATSPI_ROLE_PUSH_BUTTON));

    // Saved with the marker in the header's place; the token is in the keyring.
    const auto saved = [&] {
        const auto store = DataStore::decodeDocument(savedDocument());
        return store.actions.size() == 1 ? store.actions[0] : Action{};
    };
    Action command;
    ASSERT_TRUE(testing::eventually(
        [&] {
            command = saved();
            return command.data.contains("headers") &&
                   command.data.at("headers") == AnyCodable(R"({"Authorization":"<keychain>"})");
        },
        20))
        << savedDocument() << app->activityLog();
    EXPECT_EQ(command.data.at("method"), AnyCodable("POST"));
    EXPECT_EQ(command.data.at("url"), AnyCodable(url));
    EXPECT_EQ(savedDocument().find("t0k3n"), std::string::npos);
    EXPECT_EQ(testing::commandOutput("secret-tool lookup service com.halvane.qivrapro account "
                                     "'web-api.127.0.0.1|authorization'"),
              "Bearer t0k3n");

    // The hotkey sends the token from the keyring.
    user.keys.chord({XK_Control_L, XK_Alt_L, XK_j});
    ASSERT_TRUE(testing::eventually([&] { return server.requests().size() == 1; }, 20))
        << app->activityLog();
    const auto request = server.requests().front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/items");
    EXPECT_EQ(server.lastHeader("Authorization"), "Bearer t0k3n");

    // Shown again, the field reads the marker, never the token.
    ASSERT_NO_FATAL_FAILURE(click("Edit: " + command.name, ATSPI_ROLE_PUSH_BUTTON));
    EXPECT_TRUE(testing::eventually([&] {
        return fieldText("Headers (JSON)") == R"({"Authorization":"<keychain>"})";
    })) << fieldText("Headers (JSON)");
    EXPECT_EQ(fieldText("URL"), url);
}

}  // namespace
}  // namespace qivra
