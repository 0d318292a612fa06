#include <gtest/gtest.h>

#include <cmath>

#include "coach/core/AppleFoundationModelClient.h"
#include "coach/core/AppleIntelligenceInfo.h"
#include "coach/core/AppleOnDevicePromptFit.h"
#include "coach/core/CoachLLMError.h"
#include "coach/core/CoachText.h"
#include "coach/core/LLMClient.h"
#include "coach/core/UnsupportedOnDeviceRuntime.h"
#include "platform/net/CurlHttpClient.h"
#include "tests/coach/SimulatedOnDeviceRuntime.h"

namespace tovira {
namespace {

using Route = AppleOnDeviceRoute;

TEST(AppleOnDeviceRouting, RoutesModelIdentifiers) {
    const std::pair<const char*, Route> cases[] = {
        {"", Route::general()},
        {"  SYSTEM-Default \n", Route::general()},
        {"default", Route::general()},
        {"Apple Intelligence", Route::general()},
        {"Content Tagging", Route::contentTagging()},
        {"contenttagging", Route::contentTagging()},
        {"file:///Users/me/My%20Adapter.fmadapter",
         Route::adapterFile("/Users/me/My Adapter.fmadapter")},
        {"FILE:not a url", Route::adapterFile("FILE:not a url")},
        {"~/adapters/a.fmadapter", Route::adapterFile("/home/tester/adapters/a.fmadapter")},
        {"/opt/a.fmadapter", Route::adapterFile("/opt/a.fmadapter")},
        {"  My-Adapter ", Route::adapterName("My-Adapter")},
    };
    for (const auto& [model, expected] : cases) {
        EXPECT_EQ(AppleOnDeviceRouting::route(model, "/home/tester"), expected) << model;
    }
}

TEST(AppleOnDevicePromptFit, ReproducesTheWorkedNumbers) {
    struct Case {
        std::size_t characters;
        int requested, limit;
        std::size_t expectedCharacters;
        int expectedTokens;
    };
    const Case cases[] = {
        {1000, 1024, 4096, 1000, 1024},
        {10000, 1024, 4096, 8832 + 48, 1008},
        {1000, 10, 4096, 1000, 64},
        {852, 100, 300, 852, 100},      // window 512, reply cap 100, budget 852
        {853, 100, 300, 852 + 48, 84},  // 900 characters estimate 300 tokens
        {100, 5000, 2048, 100, 512},    // reply cap a quarter of the window
        {1500, 256, 4096, 1500, 256},
    };
    for (const auto& c : cases) {
        const auto fit =
            AppleOnDevicePromptFit::fit(std::string(c.characters, 'a'), c.requested, c.limit);
        EXPECT_EQ(graphemeCount(fit.prompt), c.expectedCharacters) << c.characters;
        EXPECT_EQ(fit.responseTokens, c.expectedTokens) << c.characters;
    }
    const auto cut = AppleOnDevicePromptFit::fit(std::string(10000, 'a'), 1024, 4096);
    EXPECT_TRUE(cut.prompt.ends_with("a\n\n[Prompt shortened to fit the on-device model.]"));
    // The empty prompt fits; the reply stays within its cap.
    EXPECT_EQ(AppleOnDevicePromptFit::fit("", 2000, 8192).responseTokens, 1024);
    EXPECT_EQ(AppleOnDevicePromptFit::fit("", 2000, 600).responseTokens, 150);
}

class AppleFoundationModelClientTest : public ::testing::Test {
protected:
    CoachConfig config(std::string model = "system-default") {
        CoachConfig result;
        result.provider = CoachConfig::Provider::apple;
        result.model = std::move(model);
        result.maxTokens = 1024;
        result.temperature = 0.7;
        return result;
    }
    std::string errorOf(const std::vector<LLMMessage>& messages, const CoachConfig& c) {
        try {
            client.complete(messages, c);
        } catch (const CoachLLMError& error) {
            return error.what();
        }
        return "(no error)";
    }

    testing::SimulatedOnDeviceRuntime runtime;
    AppleFoundationModelClient client{runtime};
};

TEST_F(AppleFoundationModelClientTest, FlattensTheChatIntoOneLabelledPrompt) {
    EXPECT_EQ(
        client.complete({{"system", "Rules"}, {"user", "Q"}, {"assistant", "A"}, {"user", "Q2"}},
                        config()),
        "reply from default");
    ASSERT_EQ(runtime.calls.size(), 1u);
    EXPECT_EQ(runtime.calls[0].prompt, "System instructions:\nRules\n\nQ\n\nAssistant:\nA\n\nQ2");
    EXPECT_EQ(runtime.calls[0].options.maximumResponseTokens, 1024);
    EXPECT_DOUBLE_EQ(runtime.calls[0].options.temperature, 0.7);
}

TEST_F(AppleFoundationModelClientTest, ClampsTemperature) {
    const std::pair<double, double> cases[] = {{1.7, 1.7}, {3.0, 2.0}, {-1, 0}, {NAN, 0}};
    for (const auto& [given, sent] : cases) {
        auto c = config();
        c.temperature = given;
        client.complete({{"user", "Q"}}, c);
        EXPECT_DOUBLE_EQ(runtime.calls.back().options.temperature, sent) << given;
    }
}

TEST_F(AppleFoundationModelClientTest, RetriesOnceWithTheFirst1500CharactersAfterAWindowError) {
    runtime.outcomes.push_back(
        []() -> std::string { throw OnDeviceGenerationError(true, "exceeded"); });
    runtime.outcomes.push_back([] { return std::string("short answer"); });
    const std::string question(10000, 'q');
    EXPECT_EQ(client.complete({{"user", question}}, config()), "short answer");
    ASSERT_EQ(runtime.calls.size(), 2u);
    EXPECT_EQ(graphemeCount(runtime.calls[0].prompt), 8880u);
    EXPECT_EQ(runtime.calls[0].options.maximumResponseTokens, 1008);
    EXPECT_EQ(runtime.calls[1].prompt, std::string(1500, 'q'));
    EXPECT_EQ(runtime.calls[1].options.maximumResponseTokens, 256);
}

TEST_F(AppleFoundationModelClientTest, ErrorsOfTheRoute) {
    const std::vector<LLMMessage> question = {{"user", "Q"}};
    runtime.outcomes = {[]() -> std::string { throw OnDeviceGenerationError(true, "x"); },
                        []() -> std::string { throw std::runtime_error("anything"); }};
    EXPECT_EQ(errorOf(question, config()), AppleFoundationModelClient::exceededWindowMessage);

    runtime.outcomes = {[]() -> std::string { throw OnDeviceGenerationError(false, "Guardrail"); }};
    EXPECT_EQ(errorOf(question, config()), "Guardrail");

    runtime.outcomes = {[]() -> std::string { throw std::logic_error("cancelled"); }};
    EXPECT_THROW(client.complete(question, config()), std::logic_error);

    runtime.availability["default"] = OnDeviceAvailability::modelNotReady;
    EXPECT_EQ(errorOf(question, config()),
              "The on-device model is still downloading. Stay on Wi-Fi, wait until Apple "
              "Intelligence finishes setup, then ask again.");
    EXPECT_EQ(errorOf(question, config("/missing.fmadapter")),
              "Apple could not load the adapter file /missing.fmadapter.");
    EXPECT_EQ(errorOf(question, config("Missing")),
              "Apple could not load the model Missing. Choose Apple Intelligence, Content "
              "Tagging, or a path to an adapter file.");
}

TEST_F(AppleFoundationModelClientTest, RoutesToTheNamedModel) {
    runtime.availability["adapter:Mine"] = OnDeviceAvailability::available;
    runtime.availability["file:/a/b.fmadapter"] = OnDeviceAvailability::available;
    EXPECT_EQ(client.complete({{"user", "Q"}}, config("Mine")), "reply from adapter:Mine");
    EXPECT_EQ(client.complete({{"user", "Q"}}, config("file:///a/b.fmadapter")),
              "reply from file:/a/b.fmadapter");
    EXPECT_EQ(client.complete({{"user", "Q"}}, config("content-tagging")),
              "reply from content-tagging");
}

TEST_F(AppleFoundationModelClientTest, LLMClientHandsAppleWithoutEndpointToTheRoute) {
    qivra::platform::CurlHttpClient http;
    LLMClient llm(http, runtime);
    EXPECT_EQ(llm.complete({{"user", "Q"}}, config(), std::string("ignored-override")),
              "reply from default");
}

TEST(AppleIntelligenceInfo, StatusTexts) {
    UnsupportedOnDeviceRuntime linux;
    const AppleIntelligenceInfo here(linux);
    EXPECT_FALSE(here.isPlatformSupported());
    EXPECT_EQ(here.status(), AppleIntelligenceInfo::Status::unsupportedOS);
    EXPECT_EQ(here.statusDetail(),
              "An on-device model is not available on Linux. Choose another provider in "
              "Preferences \u2192 AI Coach.");
    EXPECT_EQ(here.installedModelGeneration(), "No on-device model on Linux");
    EXPECT_EQ(AppleFoundationModelSupport(linux).unavailableReason(),
              "The on-device provider does not run on Linux. Choose another provider in "
              "Preferences \u2192 AI Coach.");
    EXPECT_FALSE(AppleFoundationModelSupport(linux).isRuntimeAvailable());

    testing::SimulatedOnDeviceRuntime sim;
    EXPECT_EQ(AppleIntelligenceInfo(sim).status(), AppleIntelligenceInfo::Status::ready);
    EXPECT_EQ(AppleIntelligenceInfo(sim).statusDetail(), "Apple Intelligence is ready.");
    sim.availability["default"] = OnDeviceAvailability::appleIntelligenceNotEnabled;
    EXPECT_EQ(AppleIntelligenceInfo(sim).status(), AppleIntelligenceInfo::Status::needsSetup);
    EXPECT_EQ(AppleFoundationModelSupport(sim).unavailableReason(),
              "Turn on Apple Intelligence in System Settings \u2192 Apple Intelligence & Siri, "
              "then ask again.");

    EXPECT_EQ(AppleIntelligenceInfo::modelGeneration({26, 3}),
              "macOS 26.0\u201326.3 Foundation Model");
    EXPECT_EQ(AppleIntelligenceInfo::modelGeneration({26, 4}), "macOS 26.4 Foundation Model");
    EXPECT_EQ(AppleIntelligenceInfo::modelGeneration({27, 0}),
              "macOS 27 Foundation Model (newest)");
    EXPECT_EQ(AppleIntelligenceInfo::setupSteps().size(), 4u);
    EXPECT_EQ(AppleIntelligenceInfo::setupSteps()[2],
              "Wait for the on-device model download to finish (Wi\u2011Fi recommended).");
}

}  // namespace
}  // namespace tovira
