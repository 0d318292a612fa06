#include "engine/protocol/JsonRpcFraming.h"

#include "engine/protocol/CompactJsonText.h"
#include "engine/protocol/SimdjsonParse.h"

namespace qivra::mcp {
namespace {

constexpr std::string_view serializationFallback =
    R"({"jsonrpc":"2.0","error":{"code":-32603,"message":"JSON serialization error"}})";

struct TooDeep {};

}  // namespace

std::optional<nlohmann::json> parseMessage(std::string_view line) {
    if (auto value = parseWithSimdjson(line, maximumJsonDepth)) return value;
    // Every refusal, and what simdjson reads differently.
    return parseMessageWithNlohmann(line);
}

std::optional<nlohmann::json> parseMessageWithNlohmann(std::string_view line) {
    try {
        auto value = nlohmann::json::parse(
            line,
            [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
                if (depth > maximumJsonDepth) throw TooDeep{};
                return true;
            },
            /*allow_exceptions=*/false);
        if (value.is_discarded()) return std::nullopt;
        return value;
    } catch (const TooDeep&) {
        return std::nullopt;
    }
}

std::string responseEnvelope(const std::optional<nlohmann::json>& id, std::string_view member,
                             nlohmann::json payload) {
    try {
        nlohmann::json envelope = {{"jsonrpc", "2.0"}, {std::string(member), std::move(payload)}};
        if (id) envelope["id"] = *id;
        return compactJsonText(envelope);
    } catch (const std::exception&) {
        return std::string(serializationFallback);
    }
}

}  // namespace qivra::mcp
