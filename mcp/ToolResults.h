#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace qivra::mcp {

// A tool's arguments: a JSON object (string keys to any JSON values).
using ToolArguments = nlohmann::json;
// An MCP tool result: {content: [...], isError?, code?}.
using ToolResult = nlohmann::json;

// Argument readers. A key that is absent, null or of a type the reader does
// not take yields nothing; callers apply their own defaults. Numbers and
// Booleans stand for each other (true = 1); strings are never converted.
std::optional<std::string> stringArgument(std::string_view key, const ToolArguments& arguments);
// Fractions are cut toward zero; a value that is not finite or lies outside
// the signed 64-bit range yields nothing.
std::optional<std::int64_t> intArgument(std::string_view key, const ToolArguments& arguments);
std::optional<bool> boolArgument(std::string_view key, const ToolArguments& arguments);
std::optional<double> doubleArgument(std::string_view key, const ToolArguments& arguments);
// Only an array whose elements are all strings.
std::optional<std::vector<std::string>> stringArrayArgument(std::string_view key,
                                                            const ToolArguments& arguments);
std::optional<nlohmann::json> objectArgument(std::string_view key, const ToolArguments& arguments);

// Result builders: the only way tools make results.
ToolResult toolTextResult(std::string text);
// "Error [" + code + "]: " + message, with isError true and the code beside.
ToolResult toolErrorResult(std::string_view message, std::string_view code);
// A text result holding `value` as pretty-printed JSON with sorted keys;
// "{}" when its strings are not all valid UTF-8 (nothing else can fail).
ToolResult toolJsonResult(const nlohmann::json& value);
// One image content item (not a whole result); `base64` is standard Base64
// without line breaks.
nlohmann::json toolImageResult(std::string base64, std::string mimeType);

}  // namespace qivra::mcp
