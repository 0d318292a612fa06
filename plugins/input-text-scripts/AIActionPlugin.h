#pragma once

#include <optional>
#include <string>

#include "coach/core/LLMClient.h"
#include "models/commands/ActionPlugin.h"
#include "platform/net/HttpClient.h"
#include "platform/time/Clock.h"
#include "plugins/input-text-scripts/AIActionKeyStore.h"

namespace qivra::plugins {

// How long a model request may take, and how long its command waits.
struct AIActionLimits {
    platform::Duration request = platform::seconds(120);
    platform::Duration wait = platform::seconds(125);
};

// "AIAction": sends one prompt to a language model (OpenAI chat
// completions, Anthropic messages, or a local server speaking Ollama's chat
// or generate protocol or OpenAI-compatible chat completions) and answers
// with the model's text. The OpenAI, Anthropic and Ollama-chat requests are
// the coach's dialects (coach/core/LLMDialect.h) with this command's
// differences; keys come from the keyring through AIActionKeyStore.
// `execute` blocks its thread up to `Limits::wait`; any thread.
class AIActionPlugin final : public ActionPlugin {
public:
    static constexpr const char* className = "AIAction";

    using Limits = AIActionLimits;

    // `http` may be null in runs without a network: requests then fail.
    AIActionPlugin(platform::HttpClient* http, platform::SecretStore& secrets,
                   tovira::LLMDefaultHosts hosts = {}, Limits limits = {});

    std::string_view pluginClass() const override { return className; }
    PluginResult execute(const AnyCodableMap& data, std::stop_token stop) override;
    std::optional<std::string> validate(const AnyCodableMap& data) const override;
    bool requiresAccessibility(const AnyCodableMap&) const override { return false; }
    // The prompts sent to the model.
    bool holdsPrivateText(std::string_view key) const override {
        return key == "prompt" || key == "systemPrompt";
    }

    // "provider" trimmed and lower-cased; "openai" when empty or absent.
    static std::string provider(const AnyCodableMap& data);
    static std::string prompt(const AnyCodableMap& data);
    // "model" trimmed, else the provider's default.
    static std::string model(const AnyCodableMap& data, const std::string& provider);
    // The keyring's key for the provider, else the typed one (never the marker).
    std::string apiKey(const AnyCodableMap& data, const std::string& provider) const;
    // The local server's default chat address.
    std::string defaultEndpoint() const;

private:
    // The local endpoint as typed (or the default), or nothing when it is no
    // http(s) URL with a host.
    std::optional<std::string> localEndpoint(const AnyCodableMap& data) const;

    platform::HttpClient* http_;
    mutable AIActionKeyStore keys_;
    tovira::LLMDefaultHosts hosts_;
    Limits limits_;
};

}  // namespace qivra::plugins
