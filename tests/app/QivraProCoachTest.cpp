#include <gtest/gtest.h>

#include <algorithm>

#include <X11/keysym.h>

#include <nlohmann/json.hpp>

#include "platform/files/AtomicFile.h"
#include "tests/support/AccessibilityBus.h"
#include "tests/support/AccessibleUser.h"
#include "tests/support/AtspiButtons.h"
#include "tests/support/AtspiTextChanges.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestTree.h"
#include "tests/support/XTestKeys.h"

namespace qivra {
namespace {

namespace fs = std::filesystem;

// The coach's stored conversations, wherever under the data folder they are.
std::optional<nlohmann::json> storedConversations(const fs::path& home) {
    std::error_code error;
    for (fs::recursive_directory_iterator entry(home / "data", error), end; entry != end;
         entry.increment(error)) {
        if (entry->path().filename() != "qivra-conversations.json") continue;
        const auto text = platform::readWholeFile(entry->path());
        if (!text) return std::nullopt;
        return nlohmann::json::parse(*text, nullptr, false);
    }
    return std::nullopt;
}

// A user on an empty store gives the coach an OpenAI key and a loopback
// endpoint in Preferences › AI Coach, then asks the coach in the editor's
// AI Coach area: the key lives in the keyring and the field never shows
// it, the server gets one chat-completions request with the key and the
// question, and the reply reads as plain text to a screen reader. Every
// control is found by its accessible name and used with XTEST only.
class QivraProCoachTest : public ::testing::Test {
protected:
    pid_t pid() { return app->process().pid(); }

    testing::TempFolder home;
    testing::AccessibilityBus bus;
    testing::FieldDesktop desktop{home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD)};
    testing::AccessibleUser user;
    testing::AtspiButtons& screenReader = user.screenReader;
    testing::LoopbackHttpServer server;
    std::unique_ptr<testing::QivraPro> app;
};

// A key typed into the masked "API key" field of Preferences › AI Coach
// stays the field's alone: a screen reader finds the field by its name as
// password text reading one bullet a character, and no element of the
// application holds the key in its name, description or text until the
// user shows it. Saved while masked, the field empties, and the bus tells
// its listeners that bullets were removed, not the key.
TEST_F(QivraProCoachTest, AMaskedKeyFieldIsNamedAndNeverReadsOutTheKey) {
    ASSERT_TRUE(bus.ready());
    testing::AtspiTextChanges textChanges;
    app = desktop.startQivraPro(testing::inBuildTree(QIVRA_PRO), DataStore{},
                                "qvOpenEditorAtLaunch=true\nqvSelectedPreferencesTab=7\n",
                                {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_ACCESSIBILITY=1"});
    ASSERT_TRUE(testing::eventually([&] { return screenReader.firstWindowActive(pid()); }))
        << "the editor window is active";
    user.keys.chord({XK_Control_L, XK_comma});
    ASSERT_TRUE(screenReader.settledCentreOf(pid(), "AI Provider", std::nullopt))
        << "the AI Coach tab";

    // The key rows show for a custom endpoint.
    ASSERT_TRUE(user.click(pid(), "Advanced endpoint"));
    const std::string key = "sk-sentinel-4711";
    ASSERT_TRUE(user.click(pid(), "API key", ATSPI_ROLE_PASSWORD_TEXT));
    ASSERT_TRUE(testing::eventually([&] {
        return screenReader.hasState(pid(), "API key", ATSPI_ROLE_PASSWORD_TEXT,
                                     ATSPI_STATE_FOCUSED);
    })) << "the masked field takes the focus";
    user.keys.type(key);
    std::string bullets;
    for (std::size_t i = 0; i < key.size(); ++i)
        bullets += "\u25CF";
    EXPECT_TRUE(testing::eventually([&] {
        return screenReader.textOf(pid(), "API key", ATSPI_ROLE_PASSWORD_TEXT) == bullets;
    })) << screenReader.textOf(pid(), "API key", ATSPI_ROLE_PASSWORD_TEXT).value_or("(no field)");
    EXPECT_EQ(screenReader.elementsHolding(pid(), key), std::vector<std::string>{});

    // Shown, the field reads the key it held all along.
    ASSERT_TRUE(user.click(pid(), "Show key", ATSPI_ROLE_PUSH_BUTTON));
    EXPECT_TRUE(testing::eventually([&] { return user.fieldText(pid(), "API key") == key; }))
        << user.fieldText(pid(), "API key");
    EXPECT_FALSE(screenReader.elementsHolding(pid(), key).empty());

    ASSERT_TRUE(user.click(pid(), "Hide key", ATSPI_ROLE_PUSH_BUTTON));
    ASSERT_TRUE(testing::eventually([&] {
        return screenReader.textOf(pid(), "API key", ATSPI_ROLE_PASSWORD_TEXT) == bullets;
    })) << "masked again";
    textChanges.forget();
    ASSERT_TRUE(user.click(pid(), "Save Key", ATSPI_ROLE_PUSH_BUTTON));
    EXPECT_TRUE(testing::eventually([&] {
        const auto& heard = textChanges.heard();
        return std::find(heard.begin(), heard.end(), bullets) != heard.end();
    })) << "the emptied field's removed text";
    for (const std::string& text : textChanges.heard())
        EXPECT_EQ(text.find(key), std::string::npos) << text;
}

TEST_F(QivraProCoachTest, AUserSavesAKeyAndAsksTheCoachWhoAnswersInPlainWords) {
    ASSERT_TRUE(bus.ready());
    server.respond(
        200,
        nlohmann::json{
            {"choices",
             {{{"message", {{"role", "assistant"}, {"content", "Here is **how**: run `make`."}}}}}}}
            .dump());
    // Preferences opens on the AI Coach tab.
    app = desktop.startQivraPro(testing::inBuildTree(QIVRA_PRO), DataStore{},
                                "qvOpenEditorAtLaunch=true\nqvSelectedPreferencesTab=7\n",
                                {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_ACCESSIBILITY=1"});
    ASSERT_TRUE(testing::eventually([&] { return screenReader.firstWindowActive(pid()); }))
        << "the editor window is active";
    const std::string endpoint = server.baseURL() + "/v1/chat/completions";

    user.keys.chord({XK_Control_L, XK_comma});
    ASSERT_TRUE(screenReader.settledCentreOf(pid(), "AI Provider", std::nullopt))
        << "the AI Coach tab";
    ASSERT_TRUE(user.click(pid(), "Advanced endpoint"));
    ASSERT_TRUE(user.typeInto(pid(), "Custom Endpoint (optional)", endpoint, endpoint));
    // The key is typed shown, so the user sees what was typed now.
    ASSERT_TRUE(user.click(pid(), "Show key", ATSPI_ROLE_PUSH_BUTTON));
    ASSERT_TRUE(user.typeInto(pid(), "API key", "sk-test", "sk-test"));
    ASSERT_TRUE(user.click(pid(), "Save Key", ATSPI_ROLE_PUSH_BUTTON));
    EXPECT_TRUE(testing::eventually([&] {
        return testing::commandOutput(
                   "secret-tool lookup service com.halvane.tovira account "
                   "coach-api-key.openai") == "sk-test";
    })) << "the keyring holds the key";
    EXPECT_TRUE(testing::eventually([&] { return user.fieldText(pid(), "API key").empty(); }))
        << "the field is emptied: " << user.fieldText(pid(), "API key");
    EXPECT_TRUE(screenReader.centreOf(pid(), "Saved", std::nullopt)) << "the saved mark";

    // Closed through the window manager, the editor's AI Coach area.
    user.keys.chord({XK_Alt_L, XK_F4});
    ASSERT_TRUE(testing::eventually([&] {
        return !screenReader.centreOf(pid(), "AI Provider", std::nullopt);
    })) << "Preferences closed";
    // The sidebar's gear beside AI Coach opens them again, named for a
    // screen reader as its tip reads.
    ASSERT_TRUE(user.click(pid(), "AI Coach Preferences", ATSPI_ROLE_PUSH_BUTTON));
    ASSERT_TRUE(screenReader.settledCentreOf(pid(), "AI Provider", std::nullopt))
        << "Preferences on the AI Coach tab";
    user.keys.chord({XK_Alt_L, XK_F4});
    ASSERT_TRUE(testing::eventually([&] {
        return !screenReader.centreOf(pid(), "AI Provider", std::nullopt);
    })) << "Preferences closed again";
    ASSERT_TRUE(user.click(pid(), "AI Coach"));
    ASSERT_TRUE(user.click(pid(), "Start a Conversation", ATSPI_ROLE_PUSH_BUTTON));
    ASSERT_TRUE(user.typeInto(pid(), "Message", "How do I build?", "How do I build?"));
    user.keys.chord({XK_Return});
    ASSERT_TRUE(testing::eventually([&] { return !server.requests().empty(); }, 30))
        << app->activityLog();
    const auto request = server.requests().front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/v1/chat/completions");
    EXPECT_EQ(server.lastHeader("Authorization"), "Bearer sk-test");
    EXPECT_NE(request.body.find("How do I build?"), std::string::npos);

    EXPECT_TRUE(screenReader.settledCentreOf(pid(), "Here is how: run make.", std::nullopt))
        << "the reply's plain text";
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(testing::eventually([&] {
        const auto stored = storedConversations(home.path());
        if (!stored || !stored->is_array() || stored->empty()) return false;
        const auto& messages = stored->front().value("messages", nlohmann::json::array());
        return messages.size() == 2 && messages[0].value("content", "") == "How do I build?" &&
               messages[1].value("content", "") == "Here is **how**: run `make`.";
    })) << storedConversations(home.path()).value_or(nlohmann::json()).dump();
    EXPECT_EQ(app->activityLog().find("sk-test"), std::string::npos);
}

}  // namespace
}  // namespace qivra
