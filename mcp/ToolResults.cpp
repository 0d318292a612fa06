#include "mcp/ToolResults.h"

#include "models/json/Fields.h"

#include <cmath>

namespace qivra::mcp {
namespace {

// The value under `key`, unless absent or null.
const nlohmann::json* argument(std::string_view key, const ToolArguments& arguments) {
    if (!arguments.is_object()) return nullptr;
    auto found = arguments.find(key);
    if (found == arguments.end() || found->is_null()) return nullptr;
    return &*found;
}

}  // namespace

std::optional<std::string> stringArgument(std::string_view key, const ToolArguments& arguments) {
    const auto* value = argument(key, arguments);
    if (value == nullptr || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

std::optional<std::int64_t> intArgument(std::string_view key, const ToolArguments& arguments) {
    const auto* value = argument(key, arguments);
    if (value == nullptr) return std::nullopt;
    if (value->is_boolean()) return value->get<bool>() ? 1 : 0;
    if (value->is_number_integer() && !value->is_number_unsigned())
        return value->get<std::int64_t>();
    if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    if (value->is_number_float()) {
        const double number = std::trunc(value->get<double>());
        // -2^63 is representable; 2^63 is the first value past the range.
        if (!std::isfinite(number) || number < -9223372036854775808.0 ||
            number >= 9223372036854775808.0)
            return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    return std::nullopt;
}

std::optional<bool> boolArgument(std::string_view key, const ToolArguments& arguments) {
    const auto* value = argument(key, arguments);
    if (value == nullptr) return std::nullopt;
    if (value->is_boolean()) return value->get<bool>();
    if (value->is_number()) return value->get<double>() != 0.0;
    return std::nullopt;
}

std::optional<double> doubleArgument(std::string_view key, const ToolArguments& arguments) {
    const auto* value = argument(key, arguments);
    if (value == nullptr) return std::nullopt;
    if (value->is_boolean()) return value->get<bool>() ? 1.0 : 0.0;
    if (value->is_number()) return value->get<double>();
    return std::nullopt;
}

std::optional<std::vector<std::string>> stringArrayArgument(std::string_view key,
                                                            const ToolArguments& arguments) {
    const auto* value = argument(key, arguments);
    if (value == nullptr || !value->is_array()) return std::nullopt;
    std::vector<std::string> strings;
    strings.reserve(value->size());
    for (const auto& element : *value) {
        if (!element.is_string()) return std::nullopt;
        strings.push_back(element.get<std::string>());
    }
    return strings;
}

std::optional<nlohmann::json> objectArgument(std::string_view key, const ToolArguments& arguments) {
    const auto* value = argument(key, arguments);
    if (value == nullptr || !value->is_object()) return std::nullopt;
    return *value;
}

ToolResult toolTextResult(std::string text) {
    return {{"content", nlohmann::json::array({{{"type", "text"}, {"text", std::move(text)}}})}};
}

ToolResult toolErrorResult(std::string_view message, std::string_view code) {
    std::string text = "Error [";
    text.append(code).append("]: ").append(message);
    ToolResult result = toolTextResult(std::move(text));
    result["isError"] = true;
    result["code"] = code;
    return result;
}

ToolResult toolJsonResult(const nlohmann::json& value) {
    try {
        return toolTextResult(coding::documentText(value, "tool result"));
    } catch (const std::exception&) {
        return toolTextResult("{}");
    }
}

nlohmann::json toolImageResult(std::string base64, std::string mimeType) {
    return {{"type", "image"}, {"data", std::move(base64)}, {"mimeType", std::move(mimeType)}};
}

}  // namespace qivra::mcp
