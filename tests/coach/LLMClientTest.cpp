#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "coach/core/LLMClient.h"
#include "coach/core/UnsupportedOnDeviceRuntime.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/support/LoopbackHttpServer.h"

namespace tovira {
namespace {

using nlohmann::json;
using Provider = CoachConfig::Provider;
using qivra::platform::HttpError;
using qivra::testing::LoopbackHttpServer;

std::optional<std::string> header(const LoopbackHttpServer::Recorded& request, const char* key) {
    auto found = request.headers.find(key);
    if (found == request.headers.end()) return std::nullopt;
    return found->second;
}

const std::vector<LLMMessage> conversation = {
    {"system", "Be brief."},    {"user", "Hello"},  {"assistant", "Hi!"},
    {"system", "Second rule."}, {"tool", "result"},
};

class LLMClientTest : public ::testing::Test {
protected:
    LLMClientTest() : client(http, runtime, options()) {}

    LLMClientOptions options(qivra::platform::Duration timeout = qivra::platform::seconds(20)) {
        LLMClientOptions result;
        result.hosts = {server.baseURL(), server.baseURL(), server.baseURL(), server.baseURL()};
        result.requestTimeout = timeout;
        result.ollamaTimeout = timeout;
        return result;
    }

    static CoachConfig configFor(Provider provider, std::string key = "sk-secret") {
        CoachConfig config;
        config.provider = provider;
        config.apiKey = std::move(key);
        config.model = CoachConfig::defaultModel(provider);
        config.temperature = 0.5;
        config.maxTokens = 321;
        return config;
    }

    LoopbackHttpServer server;
    qivra::platform::CurlHttpClient http;
    UnsupportedOnDeviceRuntime runtime;
    LLMClient client;
};

TEST_F(LLMClientTest, OpenAIStyleSendsMessagesInlineWithBearerKey) {
    server.respond(200, R"({"choices":[{"message":{"role":"assistant","content":"Hey"}}]})");
    EXPECT_EQ(client.complete(conversation, configFor(Provider::openai)), "Hey");
    const auto request = server.requests().at(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/v1/chat/completions");
    EXPECT_EQ(header(request, "Content-Type"), "application/json");
    EXPECT_EQ(header(request, "Authorization"), "Bearer sk-secret");
    EXPECT_EQ(header(request, "x-api-key"), std::nullopt);
    EXPECT_EQ(json::parse(request.body), json::parse(R"({
        "model": "gpt-4o-mini",
        "messages": [{"role":"system","content":"Be brief."},{"role":"user","content":"Hello"},
                     {"role":"assistant","content":"Hi!"},
                     {"role":"system","content":"Second rule."},
                     {"role":"tool","content":"result"}],
        "temperature": 0.5,
        "max_tokens": 321})"));
}

TEST_F(LLMClientTest, ModelsNamingGptOssGetMaxCompletionTokens) {
    server.respond(200, R"({"choices":[{"message":{"content":"x"}}]})");
    const std::pair<const char*, const char*> cases[] = {
        {"gpt-oss-20b", "max_completion_tokens"},
        {"openai/GPT-OSS", "max_completion_tokens"},
        {"my-Gpt-Oss-tuned", "max_completion_tokens"},
        {"gpt-4o", "max_tokens"},
        {"gptoss", "max_tokens"},
    };
    for (const auto& [model, key] : cases) {
        client.complete(conversation, configFor(Provider::openai), model);
        const json body = json::parse(server.requests().back().body);
        EXPECT_EQ(body["model"], model);
        EXPECT_TRUE(body.contains(key)) << model;
        EXPECT_EQ(body.size(), 4u) << model;
    }
}

TEST_F(LLMClientTest, AnthropicSendsOnlyTheFirstSystemMessageAndItsVersionHeader) {
    server.respond(200, R"({"content":[{"type":"text","text":"Claude says hi"}]})");
    EXPECT_EQ(client.complete(conversation, configFor(Provider::anthropic)), "Claude says hi");
    const auto request = server.requests().at(0);
    EXPECT_EQ(request.path, "/v1/messages");
    EXPECT_EQ(header(request, "x-api-key"), "sk-secret");
    EXPECT_EQ(header(request, "anthropic-version"), "2023-06-01");
    EXPECT_EQ(header(request, "Authorization"), std::nullopt);
    EXPECT_EQ(json::parse(request.body), json::parse(R"({
        "model": "claude-sonnet-4-20250514",
        "system": "Be brief.",
        "messages": [{"role":"user","content":"Hello"},{"role":"assistant","content":"Hi!"},
                     {"role":"tool","content":"result"}],
        "temperature": 0.5,
        "max_tokens": 321})"));

    client.complete({{"user", "Hello"}}, configFor(Provider::anthropic));
    EXPECT_EQ(json::parse(server.requests().back().body)["system"], "");
}

TEST_F(LLMClientTest, GeminiJoinsSystemTextMapsRolesAndEncodesTheModelInThePath) {
    server.respond(200, R"({"candidates":[{"content":{"parts":[{"text":"Gemini here"}]}}]})");
    EXPECT_EQ(client.complete(conversation, configFor(Provider::gemini), "my model/v1"),
              "Gemini here");
    const auto request = server.requests().at(0);
    EXPECT_EQ(request.path, "/v1beta/models/my%20model/v1:generateContent");
    EXPECT_EQ(header(request, "x-goog-api-key"), "sk-secret");
    EXPECT_EQ(request.path.find("sk-secret"), std::string::npos);
    EXPECT_EQ(json::parse(request.body), json::parse(R"({
        "contents": [{"role":"user","parts":[{"text":"Hello"}]},
                     {"role":"model","parts":[{"text":"Hi!"}]},
                     {"role":"user","parts":[{"text":"result"}]}],
        "generationConfig": {"temperature": 0.5, "maxOutputTokens": 321},
        "systemInstruction": {"parts":[{"text":"Be brief.\n\nSecond rule."}]}})"));

    client.complete({{"user", "Hello"}}, configFor(Provider::gemini));
    const auto plain = server.requests().back();
    EXPECT_EQ(plain.path, "/v1beta/models/gemini-2.0-flash:generateContent");
    EXPECT_FALSE(json::parse(plain.body).contains("systemInstruction"));
}

TEST_F(LLMClientTest, OllamaSendsNoKeyAndAsksForOneReply) {
    server.respond(200, R"({"message":{"role":"assistant","content":"local reply"}})");
    EXPECT_EQ(client.complete(conversation, configFor(Provider::local, "ignored")), "local reply");
    const auto request = server.requests().at(0);
    EXPECT_EQ(request.path, "/api/chat");
    for (const char* key : {"Authorization", "x-api-key", "x-goog-api-key"}) {
        EXPECT_EQ(header(request, key), std::nullopt) << key;
    }
    const json body = json::parse(request.body);
    EXPECT_EQ(body["model"], "gemma3:4b");
    EXPECT_EQ(body["stream"], false);
    EXPECT_EQ(body["options"], json::parse(R"({"temperature":0.5,"num_predict":321})"));
    EXPECT_EQ(body["messages"].size(), conversation.size());
}

TEST_F(LLMClientTest, AnEmptyKeySendsNoKeyHeader) {
    server.respond(200, R"({"choices":[{"message":{"content":"x"}}],
                            "content":[{"text":"x"}],
                            "candidates":[{"content":{"parts":[{"text":"x"}]}}]})");
    for (Provider provider : {Provider::openai, Provider::anthropic, Provider::gemini}) {
        client.complete(conversation, configFor(provider, ""));
        const auto request = server.requests().back();
        for (const char* key : {"Authorization", "x-api-key", "x-goog-api-key"}) {
            EXPECT_EQ(header(request, key), std::nullopt) << rawValue(provider) << " " << key;
        }
        if (provider == Provider::anthropic) {
            EXPECT_EQ(header(request, "anthropic-version"), "2023-06-01");
        }
    }
}

TEST_F(LLMClientTest, ACustomEndpointIsUsedTrimmedWithoutAnyPathAdded) {
    server.respond(200, R"({"choices":[{"message":{"content":"x"}}],
                            "candidates":[{"content":{"parts":[{"text":"x"}]}}]})");
    auto config = configFor(Provider::gemini);
    config.customEndpoint = "  " + server.baseURL() + "/proxy/gemini \n";
    client.complete(conversation, config, "other-model");
    EXPECT_EQ(server.requests().back().path, "/proxy/gemini");
    EXPECT_EQ(client.endpointURL(config), server.baseURL() + "/proxy/gemini");

    // apple with an endpoint speaks the OpenAI format; no key, no Bearer.
    config = configFor(Provider::apple, "");
    config.customEndpoint = server.baseURL() + "/v1/chat";
    client.complete(conversation, config);
    const auto request = server.requests().back();
    EXPECT_EQ(request.path, "/v1/chat");
    EXPECT_EQ(header(request, "Authorization"), std::nullopt);
    EXPECT_EQ(json::parse(request.body)["model"], "system-default");
}

TEST_F(LLMClientTest, EndpointResolution) {
    EXPECT_EQ(client.endpointURL(configFor(Provider::custom)), std::nullopt);
    EXPECT_EQ(client.endpointURL(configFor(Provider::apple)), std::nullopt);
    EXPECT_EQ(client.endpointURL(configFor(Provider::anthropic)),
              server.baseURL() + "/v1/messages");
    EXPECT_EQ(client.endpointURL(configFor(Provider::gemini)),
              server.baseURL() + "/v1beta/models/gemini-2.0-flash:generateContent");
    LLMClient real(http, runtime);
    EXPECT_EQ(real.endpointURL(configFor(Provider::openai)),
              "https://api.openai.com/v1/chat/completions");
    EXPECT_EQ(real.endpointURL(configFor(Provider::local)), "http://localhost:11434/api/chat");
}

std::string errorText(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "(no error)";
}

TEST_F(LLMClientTest, ProviderErrorsBecomeTheirTexts) {
    const std::string longBody(1000, 'e');
    struct Case {
        int status;
        std::string body;
        std::string expected;
    };
    const Case cases[] = {
        {429, "slow down", "The AI provider rate-limited the request. Please wait and try again."},
        {500, longBody, "HTTP 500: " + longBody.substr(0, 300)},
        {503, "caf\xE9 is closed", "HTTP 503: "},
        {404, "\U0001F600" + std::string(400, 'x'), "HTTP 404: \U0001F600" + std::string(299, 'x')},
        {401, "Incorrect API key provided: sk-secret.",
         "HTTP 401: Incorrect API key provided: [API key]."},
        {200, R"({"choices":[]})", "The AI response could not be parsed."},
        {200, R"({"choices":[{"message":{"content":7}}]})", "The AI response could not be parsed."},
        {200, R"(["not an object"])", "The AI response could not be parsed."},
    };
    for (const auto& c : cases) {
        server.respond(c.status, c.body, "text/plain");
        EXPECT_EQ(errorText([&] { client.complete(conversation, configFor(Provider::openai)); }),
                  c.expected)
            << c.status;
    }
}

TEST_F(LLMClientTest, BodiesThatAreNotJSONFailWithTheReadersError) {
    for (const std::string body : {"<html>Bad gateway</html>", "{\"choices\": [\xFF]}", ""}) {
        server.respond(200, body, "text/html");
        EXPECT_THROW(client.complete(conversation, configFor(Provider::openai)), json::parse_error)
            << body;
    }
}

TEST_F(LLMClientTest, UnusableEndpointsFailBeforeAnyRequest) {
    auto custom = configFor(Provider::custom);
    for (const char* endpoint : {"", "   ", "not a url", "ftp://127.0.0.1/x", "/relative/path"}) {
        custom.customEndpoint = endpoint;
        EXPECT_EQ(errorText([&] { client.complete(conversation, custom); }),
                  "Invalid AI endpoint URL.")
            << endpoint;
    }
    auto openai = configFor(Provider::openai);
    openai.customEndpoint = "http//missing-colon";
    EXPECT_EQ(errorText([&] { client.complete(conversation, openai); }),
              "Invalid AI endpoint URL.");
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(LLMClientTest, KeysAreNeverSentOverPlainHTTPToAnotherHost) {
    auto config = configFor(Provider::custom);
    config.customEndpoint = "http://192.0.2.1:8080/v1/chat/completions";
    const std::string text = errorText([&] { client.complete(conversation, config); });
    EXPECT_EQ(text, LLMClient::keyOverPlainHTTPMessage);
    EXPECT_EQ(text.find("sk-secret"), std::string::npos);
}

TEST_F(LLMClientTest, AppleWithoutEndpointIsUnsupportedHere) {
    EXPECT_EQ(errorText([&] { client.complete(conversation, configFor(Provider::apple, "")); }),
              "The on-device provider does not run on Linux. Choose another provider in "
              "Preferences \u2192 AI Coach.");
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(LLMClientTest, TransportFailuresAreTheHttpClientsErrors) {
    int closedPort = 0;
    {
        LoopbackHttpServer gone;
        closedPort = gone.port();
    }
    auto refused = configFor(Provider::custom);
    refused.customEndpoint = "http://127.0.0.1:" + std::to_string(closedPort) + "/v1";
    try {
        client.complete(conversation, refused);
        ADD_FAILURE() << "no error";
    } catch (const HttpError& error) {
        EXPECT_EQ(error.kind(), HttpError::Kind::transport);
        EXPECT_EQ(std::string(error.what()).find("sk-secret"), std::string::npos);
    }

    server.hang();
    LLMClient impatient(http, runtime, options(qivra::platform::seconds(0.2)));
    try {
        impatient.complete(conversation, configFor(Provider::local));
        ADD_FAILURE() << "no error";
    } catch (const HttpError& error) {
        EXPECT_EQ(error.kind(), HttpError::Kind::timedOut);
    }
}

TEST_F(LLMClientTest, StoppingTheCallerCancelsTheRequest) {
    server.hang();
    std::optional<HttpError::Kind> kind;
    std::jthread caller([&](std::stop_token stop) {
        try {
            client.complete(conversation, configFor(Provider::openai), std::nullopt, stop);
        } catch (const HttpError& error) {
            kind = error.kind();
        }
    });
    server.waitForRequests(1);
    caller.request_stop();
    caller.join();
    EXPECT_EQ(kind, HttpError::Kind::cancelled);
}

TEST_F(LLMClientTest, CompleteAsyncDeliversOnTheMainQueue) {
    server.respond(200, R"({"choices":[{"message":{"content":"async reply"}}]})");
    qivra::platform::VirtualTimeLoop loop;
    std::optional<std::string> reply;
    bool onMain = false;
    client.completeAsync(loop, loop, conversation, configFor(Provider::openai), std::nullopt,
                         [&](std::string text, std::exception_ptr error) {
                             EXPECT_FALSE(error);
                             onMain = loop.isMainThread();
                             reply = std::move(text);
                         });
    ASSERT_TRUE(loop.runUntil([&] { return reply.has_value(); }, qivra::platform::seconds(1)));
    EXPECT_EQ(reply, "async reply");
    EXPECT_TRUE(onMain);
}

}  // namespace
}  // namespace tovira
