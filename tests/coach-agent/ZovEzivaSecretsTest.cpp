// A password field's value never leaves it: with the pointer over the
// simulated desktop's secure field, neither the coach's local answers, the
// agent's peek and trace, nor the request a (loopback) model receives hold
// its sentinel.
#include <gtest/gtest.h>

#include <thread>

#include "coach-agent/CoachAgentLoop.h"
#include "coach-agent/GlobalUICoachContextProvider.h"
#include "coach-agent/ProductIdentity.h"
#include "coach-agent/ResidentCoachContextProvider.h"
#include "coach/core/AICoach.h"
#include "coach/core/UnsupportedOnDeviceRuntime.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/sim/SimulatedSecretStore.h"
#include "platform/time/ThreadWorkers.h"
#include "tests/coach-agent/ObservedCoachRig.h"
#include "tests/support/LoopbackHttpServer.h"

namespace qivra {
namespace {

// The product's side, which knows nothing of other applications.
struct ProductSide final : tovira::CoachContextProvider, tovira::CoachLocalActionHandler {
    std::string configurationSummary() override { return "Qivra Pro is running."; }
    std::string manualText() override { return "The manual."; }
    std::optional<std::string> shortcutInfo(const std::string&) override { return std::nullopt; }
    std::string recentActivity(int) override { return "Nothing ran."; }
    std::optional<tovira::CoachLocalActionResult> handleLocalActionRequest(
        const std::string&) override {
        return std::nullopt;
    }
};

class ZovEzivaSecretsTest : public ::testing::Test, protected testing::ObservedCoachRig {
protected:
    ZovEzivaSecretsTest() {
        server.respond(200, R"({"choices":[{"message":{"content":"A password field."}}]})");
        settings.selectProvider(tovira::CoachConfig::Provider::openai);
        settings.setApiKey("sk-test");
        settings.setCustomEndpoint(server.baseURL() + "/v1/chat/completions");
        agentSwitch.setEnabled(true);
        coach.setReplyEnrichmentProvider(agent.replyEnrichment(
            [this] {
                centre.refresh();
                return *centre.observation;
            },
            loop, loop));
    }

    std::optional<tovira::CoachMessage> ask(const std::string& question) {
        bool answered = false;
        std::optional<tovira::CoachMessage> reply;
        coach.sendAndReturnReply(question, [&](std::optional<tovira::CoachMessage> message) {
            reply = std::move(message);
            answered = true;
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!answered && std::chrono::steady_clock::now() < deadline) {
            loop.runUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(answered) << question;
        return reply;
    }

    platform::InMemoryUserDefaults defaults;
    CoachAgentSettings agentSwitch{defaults};
    CoachAgentLoop agent{*rig.client, agentSwitch, productBundleIdentifiers("qivra-pro")};
    std::shared_ptr<GlobalUICoachContextProvider> global =
        std::make_shared<GlobalUICoachContextProvider>(
            GlobalUICoachContextProvider::Hooks{[this] { return *centre.observation; },
                                                [this] { return *centre.accessibilityGranted; },
                                                [this] { return *centre.screenRecordingGranted; },
                                                [] { return MacGuidePermissionStatus{}; }},
            *rig.client, loop, loop);
    std::shared_ptr<ResidentCoachContextProvider> resident =
        std::make_shared<ResidentCoachContextProvider>(
            ResidentCoachContextProvider::Provider::of(std::make_shared<ProductSide>()),
            ResidentCoachContextProvider::Provider::of(global),
            [this] { return *centre.observation; },
            [] { return productBundleIdentifiers("qivra-pro"); });

    testing::LoopbackHttpServer server;
    platform::CurlHttpClient http;
    tovira::UnsupportedOnDeviceRuntime onDevice;
    tovira::LLMClient client{http, onDevice,
                             tovira::LLMClientOptions{{server.baseURL(), server.baseURL(),
                                                       server.baseURL(), server.baseURL()}}};
    platform::SimulatedSecretStore secrets;
    tovira::CoachSettingsStore settings{
        secrets, rig.root.path() / "coach", {}, "com.halvane.tovira", "coach-api-key"};
    platform::ThreadWorkers workers;
    tovira::AICoach coach{{settings, client, loop, workers, loop}, resident, "qivra"};
};

TEST_F(ZovEzivaSecretsTest, TheSecureFieldsValueReachesNoAnswerTraceOrModel) {
    pointer.placePointer(platform::ScreenPoint{30, 110});  // Alpha's password field
    centre.refresh();
    loop.runUntilIdle();
    ASSERT_TRUE(*centre.observation);
    ASSERT_EQ(centre.observation->value().subrole, "AXSecureTextField")
        << centre.observation->value().shortSummary() << centre.observation->value().role;

    std::vector<std::string> texts;
    const auto local = ask("What is this?");
    ASSERT_TRUE(local);
    EXPECT_EQ(local->content.rfind("Pointer is over Password in Alpha.", 0), 0u);
    const auto modelled = ask("Should I change what is typed in this field?");
    ASSERT_TRUE(modelled);
    EXPECT_EQ(modelled->content, "A password field.");
    ASSERT_EQ(server.requests().size(), 1u);
    const std::string sent = server.requests()[0].body;
    EXPECT_NE(sent.find("Pointer target app: Alpha"), std::string::npos);  // the peek went out
    EXPECT_NE(sent.find("CROSS-APP OBSERVATION"), std::string::npos);      // and the observation
    texts.push_back(sent);
    for (const auto& message : coach.currentConversation()->messages) {
        texts.push_back(message.content);
        if (message.card)
            for (const auto& section : message.card->sections)
                texts.insert(texts.end(), section.items.begin(), section.items.end());
    }
    texts.push_back(rig.trace.shortcutDraftSummary());
    EXPECT_GE(rig.trace.stepCount(), 2u);
    for (const auto& text : texts)
        EXPECT_EQ(text.find(test::SimDesktop::secret), std::string::npos) << text;
}

}  // namespace
}  // namespace qivra
