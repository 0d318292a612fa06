#include "plugins/input-text-scripts/AIActionPlugin.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/net/CurlHttpClient.h"
#include "platform/sim/SimulatedSecretStore.h"
#include "plugins/input-text-scripts/SecretMarker.h"
#include "tests/plugins/WorkerRun.h"
#include "tests/support/LoopbackHttpServer.h"

namespace qivra::plugins {
namespace {

using nlohmann::json;
using testing::described;

class AIActionPluginTest : public ::testing::Test {
protected:
    AIActionPluginTest() {
        keys.save("openai", "sk-open");
        keys.save("anthropic", "sk-ant");
    }
    std::string run(const AnyCodableMap& data) { return described(plugin.execute(data, {})); }
    json sentBody() const { return json::parse(server.requests().back().body); }

    testing::LoopbackHttpServer server;
    platform::CurlHttpClient http;
    platform::SimulatedSecretStore secrets;
    AIActionKeyStore keys{secrets};
    tovira::LLMDefaultHosts hosts{server.baseURL(), server.baseURL(), server.baseURL(),
                                  server.baseURL()};
    AIActionPlugin plugin{&http, secrets, hosts};
};

TEST_F(AIActionPluginTest, EachProviderGetsItsBodyAndHeaders) {
    server.respond(200, R"({"choices": [{"message": {"content": "  four  "}}]})");
    EXPECT_EQ(run({{"provider", AnyCodable(" OpenAI ")},
                   {"prompt", AnyCodable(" 2+2? ")},
                   {"systemPrompt", AnyCodable("  ")},
                   {"temperature", AnyCodable(1)},
                   {"maxTokens", AnyCodable("256")}}),
              "four");
    EXPECT_EQ(server.requests().back().path, "/v1/chat/completions");
    EXPECT_EQ(server.lastHeader("Authorization"), "Bearer sk-open");
    EXPECT_EQ(server.lastHeader("Content-Type"), "application/json");
    EXPECT_EQ(sentBody(), json::parse(R"({"model": "gpt-4o-mini", "messages": [
        {"role": "system", "content": "  "}, {"role": "user", "content": "2+2?"}],
        "temperature": 1.0, "max_tokens": 256})"));

    server.respond(200, R"({"content": [{"type": "text", "text": "hi"}]})");
    EXPECT_EQ(run({{"provider", AnyCodable("anthropic")},
                   {"prompt", AnyCodable("hello")},
                   {"model", AnyCodable("gpt-oss-20b")},
                   {"temperature", AnyCodable("0.2")},
                   {"maxTokens", AnyCodable("many")}}),
              "hi");
    EXPECT_EQ(server.requests().back().path, "/v1/messages");
    EXPECT_EQ(server.lastHeader("x-api-key"), "sk-ant");
    EXPECT_EQ(server.lastHeader("anthropic-version"), "2023-06-01");
    EXPECT_EQ(server.lastHeader("Authorization"), "0 headers");
    EXPECT_EQ(sentBody(), json::parse(R"({"model": "gpt-oss-20b", "max_tokens": 1024,
        "messages": [{"role": "user", "content": "hello"}]})"));

    run({{"provider", AnyCodable("anthropic")},
         {"prompt", AnyCodable("hello")},
         {"systemPrompt", AnyCodable("Be brief.")}});
    EXPECT_EQ(sentBody()["system"], "Be brief.");
    EXPECT_FALSE(sentBody().contains("temperature"));
}

TEST_F(AIActionPluginTest, LocalServersInTheirThreeForms) {
    server.respond(200, R"({"message": {"content": "chat"}, "response": "generated",
                            "choices": [{"message": {"content": "compatible"}}]})");
    EXPECT_EQ(run({{"provider", AnyCodable("local")}, {"prompt", AnyCodable("p")}}), "chat");
    EXPECT_EQ(server.requests().back().path, "/api/chat");
    EXPECT_EQ(server.lastHeader("Authorization"), "0 headers");
    EXPECT_EQ(sentBody(), json::parse(R"({"model": "gemma3:4b", "stream": false,
        "messages": [{"role": "user", "content": "p"}],
        "options": {"temperature": 0.7, "num_predict": 1024}})"));

    const std::string generate =
        "HTTP" + server.baseURL().substr(4) + "/API/Generate?x=1";  // written as the user wrote it
    EXPECT_EQ(run({{"provider", AnyCodable("local")},
                   {"prompt", AnyCodable("p")},
                   {"endpoint", AnyCodable(generate)}}),
              "generated");
    EXPECT_EQ(server.requests().back().path, "/API/Generate?x=1");
    EXPECT_EQ(sentBody(), json::parse(R"({"model": "gemma3:4b", "prompt": "p", "system": "",
        "stream": false, "options": {"temperature": 0.7, "num_predict": 1024}})"));

    EXPECT_EQ(run({{"provider", AnyCodable("local")},
                   {"prompt", AnyCodable("p")},
                   {"model", AnyCodable("gpt-oss")},
                   {"endpoint", AnyCodable(server.baseURL() + "/v1/chat/completions")}}),
              "compatible");
    EXPECT_EQ(sentBody(), json::parse(R"({"model": "gpt-oss", "temperature": 0.7,
        "max_tokens": 1024, "messages": [{"role": "user", "content": "p"}]})"));
}

TEST_F(AIActionPluginTest, ValidationAndTheKeys) {
    struct Case {
        AnyCodableMap data;
        std::optional<std::string> message;
    };
    const Case cases[] = {
        {{{"provider", AnyCodable("gemini")}, {"prompt", AnyCodable("p")}},
         "Unknown AI provider. Choose OpenAI, Anthropic, or Local."},
        {{{"prompt", AnyCodable("  ")}}, "Enter a prompt to send to the model."},
        {{{"provider", AnyCodable("local")},
          {"prompt", AnyCodable("p")},
          {"endpoint", AnyCodable("localhost:11434")}},
         "Enter a full model address starting with http:// or https://."},
        {{{"provider", AnyCodable("local")}, {"prompt", AnyCodable("p")}}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plugin.validate(c.data), c.message);

    keys.remove("openai");
    keys.remove("anthropic");
    EXPECT_EQ(plugin.validate({{"prompt", AnyCodable("p")}}), "Enter an OpenAI API key.");
    EXPECT_EQ(plugin.validate({{"prompt", AnyCodable("p")},
                               {"provider", AnyCodable("anthropic")},
                               {"apiKey", AnyCodable(std::string(SecretMarker::keychain))}}),
              "Enter an Anthropic API key.");
    // A typed key is used and moved into the keyring.
    server.respond(200, R"({"choices": [{"message": {"content": "ok"}}]})");
    EXPECT_EQ(run({{"prompt", AnyCodable("p")}, {"apiKey", AnyCodable(" sk-typed ")}}), "ok");
    EXPECT_EQ(server.lastHeader("Authorization"), "Bearer sk-typed");
    EXPECT_EQ(keys.load("openai"), "sk-typed");
    EXPECT_EQ(AIActionKeyStore::account("openai"), "ai-action-openai-api-key");
}

TEST_F(AIActionPluginTest, RepliesAndTheirFailures) {
    const AnyCodableMap ask{{"prompt", AnyCodable("p")}};
    struct Case {
        int status;
        std::string body;
        std::string result;
    };
    const Case cases[] = {
        {401, R"({"error": {"message": "Incorrect API key provided."}})",
         "failure: Incorrect API key provided."},
        {200, R"({"error": "overloaded"})", "failure: overloaded"},
        {500, "<html>oops</html>",
         "failure: The model service returned HTTP 500 and the body was not JSON."},
        {503, R"({"detail": "down"})", "failure: The model service returned HTTP 503."},
        {200, R"({"id": 1})", "failure: The model response did not include choices."},
        {200, R"({"choices": []})", "failure: The model response was not in the expected shape."},
        {200, R"({"choices": {"0": 1}})",
         "failure: The model response was not in the expected shape."},
        {200, R"({"choices": [{"message": {"content": null}}]})", "<null>"},
        {200, R"({"choices": [{"message": {"content": 42}}]})", "42"},
        {200, R"({"choices": [{"message": {"content": "   "}}]})",
         "failure: The model returned no text."},
        {200, json{{"choices", {{{"message", {{"content", std::string(5000, 'w')}}}}}}}.dump(),
         std::string(4000, 'w') + "..."},
    };
    for (const auto& c : cases) {
        server.respond(c.status, c.body);
        EXPECT_EQ(run(ask), c.result) << c.body;
    }
}

TEST_F(AIActionPluginTest, AWaitPastTheLimitTimesOut) {
    AIActionPlugin quick{&http, secrets, hosts, {platform::seconds(30), platform::seconds(0.3)}};
    server.hang();
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(described(quick.execute({{"prompt", AnyCodable("p")}}, {})),
              "failure: AI request timed out");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    server.release();

    AIActionPlugin offline{nullptr, secrets, hosts};
    EXPECT_EQ(described(offline.execute({{"prompt", AnyCodable("p")}}, {})),
              "failure: AI request failed: this run has no network connection.");
}

}  // namespace
}  // namespace qivra::plugins
