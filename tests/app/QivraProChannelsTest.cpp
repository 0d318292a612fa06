#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/support/CommandOutput.h"
#include "tests/support/FreePort.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestTree.h"

namespace qivra {
namespace {

using testing::commandOutput;

// A user names a shortcut in Slack; their relay posts it to the webhook with
// the token the user read from the keyring, and the shortcut types into the
// application in front.
TEST(QivraProChannels, AWebhookMessageRunsAShortcutOnTheDesktop) {
    testing::TempFolder home;
    testing::FieldDesktop desktop(home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD));
    const int port = testing::freeLoopbackPort();
    const auto channelFile = home.path() / "data/qivra-pro/channels/ChannelStore.json";
    std::filesystem::create_directories(channelFile.parent_path());
    platform::writeFileAtomically(channelFile,
                                  Json{{"configs",
                                        {{{"id", "6F9619FF-8B86-D011-B42D-00C04FC964FF"},
                                          {"channelType", "slack"},
                                          {"isEnabled", true},
                                          {"allowedSenders", {"U1"}},
                                          {"triggerPrefix", "/qivra "},
                                          {"sendResultsBack", true}}}},
                                       {"webhookPort", port},
                                       {"isGloballyEnabled", true}}
                                      .dump(2));
    DataStore store =
        testing::typingStore({.keycode = 40, .modifiers = 0x180000}, "hi there", false);
    store.shortcuts[0].name = "Hello";
    const auto app = desktop.startQivraPro(testing::inBuildTree(QIVRA_PRO), store);

    std::string token;
    ASSERT_TRUE(testing::eventually([&] {
        token = commandOutput(
            "secret-tool lookup service com.halvane.qivrapro account "
            "channel-webhook-auth-token");
        return !token.empty();
    }));
    std::string answer;
    ASSERT_TRUE(testing::eventually([&] {
        answer = commandOutput("curl -s -H 'Authorization: Bearer " + token +
                               "' -d '{\"event\":{\"text\":\"/qivra Hello\",\"user\":\"U1\"}}' "
                               "http://127.0.0.1:" +
                               std::to_string(port) + "/");
        return !answer.empty();
    }));
    EXPECT_EQ(answer, R"({"ok":true})");
    EXPECT_EQ(desktop.textOnce("hi there"), "hi there");

    const auto settings = Json::parse(platform::readWholeFile(channelFile).value_or("{}"));
    EXPECT_EQ(settings.value("webhookAuthToken", ""), "<keychain>");
    struct stat info {};
    ASSERT_EQ(::stat(channelFile.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // A stranger's token is refused and runs nothing.
    EXPECT_EQ(commandOutput("curl -s -H 'Authorization: Bearer nope' -d '{}' http://127.0.0.1:" +
                            std::to_string(port) + "/"),
              "Unauthorized");
}

}  // namespace
}  // namespace qivra
