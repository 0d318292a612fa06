#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "coach/core/LLMClient.h"
#include "coach/core/UnsupportedOnDeviceRuntime.h"
#include "editor/teach-skills/TeachRecorder.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/support/LoopbackHttpServer.h"

namespace qivra::editor {

// The coach's model for teaching tests: a loopback server answering in the
// OpenAI format, the client that asks it, and the coach's settings (OpenAI
// with a key unless a test changes them).
struct TeachModelServer {
    TeachModelServer() {
        config.provider = tovira::CoachConfig::Provider::openai;
        config.apiKey = "sk-test";
    }

    // The server's reply carrying `content` as the model's message.
    static std::string reply(const std::string& content) {
        return nlohmann::json{{"choices", {{{"message", {{"content", content}}}}}}}.dump();
    }
    void proposes(const std::string& content) { server.respond(200, reply(content)); }

    // A recorder's seams on `loop`, asking this server; times shown in UTC.
    TeachRecorder::Seams seams(platform::GlobalInputSource& input, platform::Workspace& workspace,
                               GlobalUIObservationReader::Seams lookup,
                               platform::VirtualTimeLoop& loop,
                               const platform::MonotonicClock& monotonic) {
        return {input,
                workspace,
                lookup,
                loop,
                monotonic,
                loop,
                loop,
                client,
                [this](auto use) {
                    if (holdsConfig)
                        heldUse = std::move(use);
                    else
                        use(config);
                },
                {"en_US", "UTC"}};
    }

    testing::LoopbackHttpServer server;
    platform::CurlHttpClient http;
    tovira::UnsupportedOnDeviceRuntime runtime;
    tovira::LLMClient client{http, runtime, hosts(server.baseURL())};
    tovira::CoachConfig config;
    // Holds the settings back, as the keyring does while it reads the key;
    // heldUse then takes them.
    bool holdsConfig = false;
    std::function<void(tovira::CoachConfig)> heldUse;

private:
    static tovira::LLMClientOptions hosts(const std::string& url) {
        tovira::LLMClientOptions options;
        options.hosts = {url, url, url, url};
        return options;
    }
};

}  // namespace qivra::editor
