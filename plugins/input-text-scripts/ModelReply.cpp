#include "plugins/input-text-scripts/ModelReply.h"

#include <nlohmann/json.hpp>

#include "platform/text/Trim.h"
#include "plugins/input-text-scripts/TruncatedOutput.h"

namespace qivra::plugins {

namespace {

constexpr std::size_t shownCharacters = 4000;
constexpr const char* wrongShape = "The model response was not in the expected shape.";

using nlohmann::json;

// The service's own message: "error" → "message", or "error" as a text.
std::string errorMessage(const json& reply) {
    if (!reply.is_object()) return {};
    const auto error = reply.find("error");
    if (error == reply.end()) return {};
    if (error->is_string()) return error->get<std::string>();
    if (error->is_object())
        if (const auto message = error->find("message");
            message != error->end() && message->is_string())
            return message->get<std::string>();
    return {};
}

std::string textOf(const json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return "<null>";
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

PluginResult readModelReply(long status, const std::string& body,
                            const std::vector<ModelReplyStep>& path) {
    const json reply = json::parse(body, nullptr, false);
    if (body.empty() || reply.is_discarded())
        return PluginResult::failure(status != 0 ? "The model service returned HTTP " +
                                                       std::to_string(status) +
                                                       " and the body was not JSON."
                                                 : "Failed to parse the model response.");
    if (auto message = errorMessage(reply); !message.empty()) return PluginResult::failure(message);
    if (status != 0 && (status < 200 || status > 299))
        return PluginResult::failure("The model service returned HTTP " + std::to_string(status) +
                                     ".");
    const json* node = &reply;
    for (const auto& step : path) {
        if (const auto* key = std::get_if<std::string>(&step)) {
            if (!node->is_object()) return PluginResult::failure(wrongShape);
            const auto found = node->find(*key);
            if (found == node->end())
                return PluginResult::failure("The model response did not include " + *key + ".");
            node = &*found;
        } else {
            const std::size_t index = std::get<std::size_t>(step);
            if (!node->is_array() || index >= node->size())
                return PluginResult::failure(wrongShape);
            node = &(*node)[index];
        }
    }
    const std::string text = platform::trimmedWhitespace(textOf(*node));
    if (text.empty()) return PluginResult::failure("The model returned no text.");
    return PluginResult::successWithOutput(cutWithDots(text, shownCharacters));
}

}  // namespace qivra::plugins
