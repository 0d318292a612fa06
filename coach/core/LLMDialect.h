#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "coach/core/CoachConfig.h"
#include "coach/core/LLMMessage.h"
#include "platform/net/HttpClient.h"

namespace tovira {

// The four wire formats of the language-model providers.
enum class LLMDialect { openAI, anthropic, gemini, ollama };

struct LLMDialectRequest {
    // Content-Type and the dialect's own headers, key headers included.
    std::vector<qivra::platform::HttpHeader> headers;
    nlohmann::json body;
    bool carriesKey = false;
};

// Where a caller's requests differ from the coach's (the defaults).
struct LLMDialectOptions {
    // Anthropic: whether "temperature" is sent.
    bool anthropicTemperature = true;
    // Anthropic: whether an empty "system" is sent.
    bool anthropicEmptySystem = true;
    // OpenAI: whether "gpt-oss" models get "max_completion_tokens" in place
    // of "max_tokens".
    bool openAICompletionTokens = true;
};

// The headers and body for `messages`, asking `model` with the settings of
// `config`. Throws CoachLLMError when a setting cannot be written as JSON.
LLMDialectRequest buildDialectRequest(LLMDialect dialect, const std::vector<LLMMessage>& messages,
                                      const CoachConfig& config, const std::string& model,
                                      const LLMDialectOptions& options = {});

// The reply text in a 2xx body. A body that is not JSON throws the JSON
// reader's error; JSON without the reply path throws invalidResponse.
std::string readDialectReply(LLMDialect dialect, const std::string& body);

}  // namespace tovira
