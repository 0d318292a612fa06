#include "plugins/input-text-scripts/AIActionPlugin.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "coach/core/LLMDialect.h"
#include "platform/net/Url.h"
#include "platform/text/CaseInsensitive.h"
#include "platform/text/Trim.h"
#include "plugins/input-text-scripts/BoundedHttpWait.h"
#include "plugins/input-text-scripts/CommandParameters.h"
#include "plugins/input-text-scripts/ModelReply.h"
#include "plugins/input-text-scripts/SecretMarker.h"

namespace qivra::plugins {

namespace {

using nlohmann::json;

constexpr double defaultTemperature = 0.7;
constexpr std::int64_t defaultMaxTokens = 1024;
// The command's own requests, where they differ from the coach's.
constexpr tovira::LLMDialectOptions commandDialect{false, false, false};

std::string trimmedText(const AnyCodableMap& data, std::string_view key) {
    return platform::trimmedWhitespace(stringParameter(data, key).value_or(""));
}

double temperature(const AnyCodableMap& data) {
    const AnyCodable* value = parameter(data, "temperature");
    if (value == nullptr || value->kind() == AnyCodable::Kind::String) return defaultTemperature;
    return value->doubleValue().value_or(defaultTemperature);
}

int maxTokens(const AnyCodableMap& data) {
    const auto tokens = firstInteger(data, {"maxTokens"}).value_or(defaultMaxTokens);
    return int(std::clamp<std::int64_t>(tokens, std::numeric_limits<int>::min(),
                                        std::numeric_limits<int>::max()));
}

std::optional<std::string> systemPrompt(const AnyCodableMap& data) {
    auto text = stringParameter(data, "systemPrompt");
    if (text && text->empty()) return std::nullopt;
    return text;
}

}  // namespace

AIActionPlugin::AIActionPlugin(platform::HttpClient* http, platform::SecretStore& secrets,
                               tovira::LLMDefaultHosts hosts, Limits limits)
    : http_(http), keys_(secrets), hosts_(std::move(hosts)), limits_(limits) {}

std::string AIActionPlugin::provider(const AnyCodableMap& data) {
    const std::string name = platform::lowercased(trimmedText(data, "provider"));
    return name.empty() ? "openai" : name;
}

std::string AIActionPlugin::prompt(const AnyCodableMap& data) {
    return trimmedText(data, "prompt");
}

std::string AIActionPlugin::model(const AnyCodableMap& data, const std::string& provider) {
    if (std::string typed = trimmedText(data, "model"); !typed.empty()) return typed;
    if (provider == "anthropic") return "claude-sonnet-4-20250514";
    if (provider == "local") return "gemma3:4b";
    return "gpt-4o-mini";
}

std::string AIActionPlugin::apiKey(const AnyCodableMap& data, const std::string& provider) const {
    if (std::string stored = keys_.load(provider); !stored.empty()) return stored;
    const std::string typed = trimmedText(data, AIActionKeyStore::dataKey);
    return typed == SecretMarker::keychain ? std::string() : typed;
}

std::string AIActionPlugin::defaultEndpoint() const {
    return hosts_.ollama + "/api/chat";
}

std::optional<std::string> AIActionPlugin::localEndpoint(const AnyCodableMap& data) const {
    std::string endpoint = trimmedText(data, "endpoint");
    if (endpoint.empty()) endpoint = defaultEndpoint();
    if (!platform::parseHttpUrl(endpoint)) return std::nullopt;
    return endpoint;
}

std::optional<std::string> AIActionPlugin::validate(const AnyCodableMap& data) const {
    const std::string name = provider(data);
    if (name != "openai" && name != "anthropic" && name != "local")
        return "Unknown AI provider. Choose OpenAI, Anthropic, or Local.";
    if (prompt(data).empty()) return "Enter a prompt to send to the model.";
    if (name == "local") {
        if (!localEndpoint(data))
            return "Enter a full model address starting with http:// or https://.";
        return std::nullopt;
    }
    if (apiKey(data, name).empty())
        return name == "anthropic" ? "Enter an Anthropic API key." : "Enter an OpenAI API key.";
    return std::nullopt;
}

PluginResult AIActionPlugin::execute(const AnyCodableMap& data, std::stop_token stop) {
    if (auto message = validate(data)) return PluginResult::failure(*message);
    const std::string name = provider(data);
    const auto system = systemPrompt(data);
    tovira::CoachConfig settings;
    settings.temperature = temperature(data);
    settings.maxTokens = maxTokens(data);
    if (name != "local") settings.apiKey = keys_.resolveKey(name, data);
    const std::string modelName = model(data, name);
    std::vector<tovira::LLMMessage> messages;
    if (system) messages.push_back({"system", *system});
    messages.push_back({"user", prompt(data)});

    platform::HttpRequest request;
    std::vector<ModelReplyStep> path;
    const auto useDialect = [&](tovira::LLMDialect dialect) {
        try {
            auto built =
                tovira::buildDialectRequest(dialect, messages, settings, modelName, commandDialect);
            request.headers = std::move(built.headers);
            request.body = built.body.dump();
        } catch (const std::exception&) {
            return false;
        }
        return true;
    };
    bool built = true;
    if (name == "openai") {
        request.url = hosts_.openAI + "/v1/chat/completions";
        built = useDialect(tovira::LLMDialect::openAI);
        path = {"choices", std::size_t(0), "message", "content"};
    } else if (name == "anthropic") {
        request.url = hosts_.anthropic + "/v1/messages";
        built = useDialect(tovira::LLMDialect::anthropic);
        path = {"content", std::size_t(0), "text"};
    } else {
        const auto endpoint = localEndpoint(data);
        if (!endpoint)
            return PluginResult::failure("Enter the model address, for example " +
                                         defaultEndpoint() + ".");
        request.url = *endpoint;
        const std::string lower = platform::lowercased(*endpoint);
        if (lower.find("/api/generate") != std::string::npos) {
            try {
                request.headers = {{"Content-Type", "application/json"}};
                request.body = json{{"model", modelName},
                                    {"prompt", prompt(data)},
                                    {"system", system.value_or("")},
                                    {"stream", false},
                                    {"options",
                                     {{"temperature", settings.temperature},
                                      {"num_predict", settings.maxTokens}}}}
                                   .dump();
            } catch (const std::exception&) {
                built = false;
            }
            path = {"response"};
        } else if (lower.find("/chat/completions") != std::string::npos) {
            // OpenAI-compatible servers: the OpenAI body without a key.
            built = useDialect(tovira::LLMDialect::openAI);
            path = {"choices", std::size_t(0), "message", "content"};
        } else {
            built = useDialect(tovira::LLMDialect::ollama);
            path = {"message", "content"};
        }
    }
    if (!built) return PluginResult::failure("Failed to serialize request body");
    if (http_ == nullptr)
        return PluginResult::failure("AI request failed: this run has no network connection.");
    request.method = "POST";
    request.timeout = limits_.request;

    const auto outcome = sendWithin(*http_, request, limits_.wait, stop);
    if (outcome.stopped) return PluginResult::stopped();
    if (outcome.timedOut) return PluginResult::failure("AI request timed out");
    if (outcome.error)
        return PluginResult::failure("AI request failed: " + std::string(outcome.error->what()));
    return readModelReply(outcome.response->status, outcome.response->body, path);
}

}  // namespace qivra::plugins
