#include "coach/core/LLMClient.h"

#include <nlohmann/json.hpp>

#include "coach/core/AppleFoundationModelClient.h"
#include "coach/core/AppleIntelligenceInfo.h"
#include "coach/core/CoachText.h"
#include "coach/core/LLMDialect.h"
#include "platform/net/Url.h"

namespace tovira {

using Provider = CoachConfig::Provider;
namespace platform = qivra::platform;

namespace {

constexpr std::size_t errorBodyCharacters = 300;

// Some servers echo the key they rejected; error texts are shown and
// reported, so the key is blanked out of them.
std::string withoutKey(std::string text, const std::string& key) {
    if (key.empty()) return text;
    for (auto at = text.find(key); at != std::string::npos; at = text.find(key, at)) {
        text.replace(at, key.size(), LLMClient::redactedKey);
        at += std::char_traits<char>::length(LLMClient::redactedKey);
    }
    return text;
}

LLMDialect dialectOf(Provider provider) {
    switch (provider) {
        case Provider::anthropic:
            return LLMDialect::anthropic;
        case Provider::gemini:
            return LLMDialect::gemini;
        case Provider::local:
            return LLMDialect::ollama;
        case Provider::openai:
        case Provider::custom:
        case Provider::apple:  // with a custom endpoint
            break;
    }
    return LLMDialect::openAI;
}

// A trimmed, non-empty custom endpoint that is an http(s) URL; an empty
// optional inside when the text is set but unusable.
std::optional<std::optional<std::string>> customEndpointOf(const CoachConfig& config) {
    const std::string endpoint = trimmedWhitespace(config.customEndpoint);
    if (endpoint.empty()) return std::nullopt;
    if (!platform::parseHttpUrl(endpoint)) return std::optional<std::string>{};
    return std::optional<std::string>{endpoint};
}

}  // namespace

LLMClient::LLMClient(platform::HttpClient& http, OnDeviceModelRuntime& onDevice,
                     LLMClientOptions options)
    : http_(http), onDevice_(onDevice), options_(std::move(options)) {}

std::optional<std::string> LLMClient::endpointFor(const CoachConfig& config,
                                                  const std::string& model) const {
    if (auto custom = customEndpointOf(config)) return *custom;
    const auto& hosts = options_.hosts;
    switch (config.provider) {
        case Provider::openai:
            return hosts.openAI + "/v1/chat/completions";
        case Provider::anthropic:
            return hosts.anthropic + "/v1/messages";
        case Provider::gemini:
            return hosts.gemini + "/v1beta/models/" + platform::percentEncodePath(model) +
                   ":generateContent";
        case Provider::local:
            return hosts.ollama + "/api/chat";
        case Provider::apple:
        case Provider::custom:
            break;
    }
    return std::nullopt;
}

std::optional<std::string> LLMClient::endpointURL(const CoachConfig& config) const {
    return endpointFor(config, config.resolvedModel());
}

std::string LLMClient::complete(const std::vector<LLMMessage>& messages, const CoachConfig& config,
                                const std::optional<std::string>& modelOverride,
                                std::stop_token stop) const {
    const std::string model = modelOverride ? *modelOverride : config.resolvedModel();

    if (config.provider == Provider::apple && trimmedWhitespace(config.customEndpoint).empty()) {
        if (!onDevice_.isPlatformSupported()) {
            throw CoachLLMError::serverError(AppleFoundationModelSupport::unsupportedOSMessage);
        }
        return AppleFoundationModelClient(onDevice_).complete(messages, config);
    }

    const LLMDialect dialect = dialectOf(config.provider);
    const auto endpoint = endpointFor(config, model);
    if (!endpoint) throw CoachLLMError::invalidURL();

    const auto url = platform::parseHttpUrl(*endpoint);
    if (!url) throw CoachLLMError::invalidURL();

    LLMDialectRequest built = buildDialectRequest(dialect, messages, config, model);
    // Only https, or a server on this computer, keeps the key off the wire.
    if (built.carriesKey && !platform::isPrivateChannel(*url)) {
        throw CoachLLMError::serverError(keyOverPlainHTTPMessage);
    }

    platform::HttpRequest request;
    request.method = "POST";
    request.url = *endpoint;
    request.headers = std::move(built.headers);
    request.body = built.body.dump();
    request.timeout =
        dialect == LLMDialect::ollama ? options_.ollamaTimeout : options_.requestTimeout;

    const platform::HttpResponse response = http_.send(request, stop);
    if (response.status < 200 || response.status > 299) {
        if (response.status == 429) throw CoachLLMError::rateLimited();
        const std::string text =
            isValidUtf8(response.body) ? withoutKey(response.body, config.apiKey) : std::string();
        throw CoachLLMError::serverError("HTTP " + std::to_string(response.status) + ": " +
                                         graphemePrefix(text, errorBodyCharacters));
    }
    return readDialectReply(dialect, response.body);
}

std::string LLMClient::failureMessage(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const nlohmann::json::exception&) {
        // A reply that is not JSON at all.
        return CoachLLMError::invalidResponse().what();
    } catch (const std::exception& other) {
        return other.what();
    } catch (...) {
        return CoachLLMError::invalidResponse().what();
    }
}

std::stop_source LLMClient::completeAsync(platform::BackgroundQueue& workers,
                                          platform::MainQueue& main,
                                          std::vector<LLMMessage> messages, CoachConfig config,
                                          std::optional<std::string> modelOverride,
                                          Completion done) const {
    std::stop_source source;
    workers.async([this, &main, source, messages = std::move(messages), config = std::move(config),
                   modelOverride = std::move(modelOverride), done = std::move(done)]() mutable {
        std::string reply;
        std::exception_ptr error;
        try {
            reply = complete(messages, config, modelOverride, source.get_token());
        } catch (...) {
            error = std::current_exception();
        }
        main.post([done = std::move(done), reply = std::move(reply), error]() mutable {
            done(std::move(reply), error);
        });
    });
    return source;
}

}  // namespace tovira
