#include "coach/core/LLMDialect.h"

#include <cmath>
#include <initializer_list>
#include <string_view>
#include <variant>

#include "coach/core/CoachLLMError.h"
#include "coach/core/CoachText.h"

namespace tovira {

using nlohmann::json;

namespace {

json roleAndContent(const LLMMessage& message) {
    return {{"role", message.role}, {"content", message.content}};
}

// Follows `path` (object keys, or 0 for "first element of an array") to a
// string; any missing step or wrong type is invalidResponse.
std::string stringAt(const json& root, std::initializer_list<std::variant<const char*, int>> path) {
    const json* node = &root;
    for (const auto& step : path) {
        if (std::holds_alternative<const char*>(step)) {
            if (!node->is_object()) throw CoachLLMError::invalidResponse();
            auto found = node->find(std::get<const char*>(step));
            if (found == node->end()) throw CoachLLMError::invalidResponse();
            node = &*found;
        } else {
            if (!node->is_array() || node->empty()) throw CoachLLMError::invalidResponse();
            node = &node->front();
        }
    }
    if (!node->is_string()) throw CoachLLMError::invalidResponse();
    return node->get<std::string>();
}

}  // namespace

LLMDialectRequest buildDialectRequest(LLMDialect dialect, const std::vector<LLMMessage>& messages,
                                      const CoachConfig& config, const std::string& model,
                                      const LLMDialectOptions& options) {
    // nlohmann would quietly write NaN as null; the providers reject that.
    if (!std::isfinite(config.temperature)) {
        throw CoachLLMError::serverError("The coach's temperature setting is not a number.");
    }
    LLMDialectRequest request;
    request.headers.push_back({"Content-Type", "application/json"});
    const bool hasKey = !config.apiKey.empty();
    auto addKey = [&](const char* header, const std::string& value) {
        if (!hasKey) return;
        request.headers.push_back({header, value});
        request.carriesKey = true;
    };

    switch (dialect) {
        case LLMDialect::openAI: {
            addKey("Authorization", "Bearer " + config.apiKey);
            json list = json::array();
            for (const auto& message : messages)
                list.push_back(roleAndContent(message));
            const bool newTokenKey = options.openAICompletionTokens &&
                                     lowercased(model).find("gpt-oss") != std::string::npos;
            request.body = {
                {"model", model},
                {"messages", std::move(list)},
                {"temperature", config.temperature},
                {newTokenKey ? "max_completion_tokens" : "max_tokens", config.maxTokens}};
            break;
        }
        case LLMDialect::anthropic: {
            addKey("x-api-key", config.apiKey);
            request.headers.push_back({"anthropic-version", "2023-06-01"});
            std::string system;
            bool sawSystem = false;
            json list = json::array();
            for (const auto& message : messages) {
                if (message.role != "system") {
                    list.push_back(roleAndContent(message));
                } else if (!sawSystem) {
                    system = message.content;  // later system messages are not sent
                    sawSystem = true;
                }
            }
            request.body = {
                {"model", model}, {"messages", std::move(list)}, {"max_tokens", config.maxTokens}};
            if (options.anthropicEmptySystem || !system.empty()) request.body["system"] = system;
            if (options.anthropicTemperature) request.body["temperature"] = config.temperature;
            break;
        }
        case LLMDialect::gemini: {
            addKey("x-goog-api-key", config.apiKey);
            std::string system;
            json contents = json::array();
            for (const auto& message : messages) {
                if (message.role == "system") {
                    if (!system.empty()) system += "\n\n";
                    system += message.content;
                } else {
                    contents.push_back({{"role", message.role == "assistant" ? "model" : "user"},
                                        {"parts", json::array({{{"text", message.content}}})}});
                }
            }
            request.body = {
                {"contents", std::move(contents)},
                {"generationConfig",
                 {{"temperature", config.temperature}, {"maxOutputTokens", config.maxTokens}}}};
            if (!system.empty()) {
                request.body["systemInstruction"] = {{"parts", json::array({{{"text", system}}})}};
            }
            break;
        }
        case LLMDialect::ollama: {
            json list = json::array();
            for (const auto& message : messages)
                list.push_back(roleAndContent(message));
            request.body = {
                {"model", model},
                {"messages", std::move(list)},
                {"stream", false},
                {"options",
                 {{"temperature", config.temperature}, {"num_predict", config.maxTokens}}}};
            break;
        }
    }
    return request;
}

std::string readDialectReply(LLMDialect dialect, const std::string& body) {
    const json reply = json::parse(body);  // not JSON: the reader's parse_error
    switch (dialect) {
        case LLMDialect::openAI:
            return stringAt(reply, {"choices", 0, "message", "content"});
        case LLMDialect::anthropic:
            return stringAt(reply, {"content", 0, "text"});
        case LLMDialect::gemini:
            return stringAt(reply, {"candidates", 0, "content", "parts", 0, "text"});
        case LLMDialect::ollama:
            return stringAt(reply, {"message", "content"});
    }
    throw CoachLLMError::invalidResponse();
}

}  // namespace tovira
