#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "coach/core/CoachConfig.h"
#include "coach/core/CoachLLMError.h"
#include "coach/core/LLMMessage.h"
#include "coach/core/OnDeviceModelRuntime.h"
#include "platform/net/HttpClient.h"
#include "platform/time/BackgroundQueue.h"
#include "platform/time/MainQueue.h"

namespace tovira {

// Where requests go when the configuration names no custom endpoint. Tests
// point these at loopback servers.
struct LLMDefaultHosts {
    std::string openAI = "https://api.openai.com";
    std::string anthropic = "https://api.anthropic.com";
    std::string gemini = "https://generativelanguage.googleapis.com";
    std::string ollama = "http://localhost:11434";
};

struct LLMClientOptions {
    // A request may wait this long; local models get longer.
    static constexpr qivra::platform::Duration defaultRequestTimeout = qivra::platform::seconds(90);
    static constexpr qivra::platform::Duration defaultOllamaTimeout = qivra::platform::seconds(120);

    LLMDefaultHosts hosts;
    qivra::platform::Duration requestTimeout = defaultRequestTimeout;
    qivra::platform::Duration ollamaTimeout = defaultOllamaTimeout;
};

// Turns one list of chat messages into one reply from the provider a
// CoachConfig names: one request, sent once, no state kept between calls.
class LLMClient {
public:
    LLMClient(qivra::platform::HttpClient& http, OnDeviceModelRuntime& onDevice,
              LLMClientOptions options = {});

    // Blocks until the reply arrives, so call it from a worker. Throws
    // CoachLLMError, the HTTP client's HttpError (no connection, time-out,
    // cancellation through `stop`) or, for a reply that is not JSON, the JSON
    // reader's error. `modelOverride` replaces the configuration's model.
    std::string complete(const std::vector<LLMMessage>& messages, const CoachConfig& config,
                         const std::optional<std::string>& modelOverride = std::nullopt,
                         std::stop_token stop = {}) const;

    // complete() on a worker of `workers`; `done` runs on `main` with the
    // reply or the error. Stop the returned source to cancel. The client
    // must outlive the call.
    using Completion = std::function<void(std::string reply, std::exception_ptr error)>;
    std::stop_source completeAsync(qivra::platform::BackgroundQueue& workers,
                                   qivra::platform::MainQueue& main,
                                   std::vector<LLMMessage> messages, CoachConfig config,
                                   std::optional<std::string> modelOverride, Completion done) const;

    // The URL a request for `config` would go to; nullopt for custom without
    // an endpoint, apple without one, or an endpoint that is no http(s) URL.
    std::optional<std::string> endpointURL(const CoachConfig& config) const;

    // The words a person reads for a failed complete(): the error's own
    // message, or the invalid-response one for a reply that is not JSON.
    static std::string failureMessage(const std::exception_ptr& error);

    // Stands in for the API key where a provider's error body repeats it.
    static constexpr const char* redactedKey = "[API key]";
    static constexpr const char* keyOverPlainHTTPMessage =
        "The API key was not sent: this endpoint uses plain HTTP, which would let anyone on "
        "the network read the key. Use an https:// address, or a server on this computer.";

private:
    std::optional<std::string> endpointFor(const CoachConfig& config,
                                           const std::string& model) const;

    qivra::platform::HttpClient& http_;
    OnDeviceModelRuntime& onDevice_;
    LLMClientOptions options_;
};

}  // namespace tovira
