#pragma once

// How the bridge's tools read their arguments: an integer is a JSON number
// with an integral value within 64 bits, a text a JSON string, a dictionary
// a JSON object; any other member counts as missing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "models/EntityID.h"

namespace qivra::remote::bridge {

std::optional<std::int64_t> integerArgument(const nlohmann::json& arguments, std::string_view key);
std::optional<std::string> textArgument(const nlohmann::json& arguments, std::string_view key);
const nlohmann::json* dictionaryArgument(const nlohmann::json& arguments, std::string_view key);

// An integer that fits an identifier (0 to 4,294,967,295); nothing otherwise.
std::optional<EntityID> identifier(std::int64_t value);

// {"error": message}.
nlohmann::json refusal(std::string message);
// {key: items, "count": their number}: the answer of every listing tool.
nlohmann::json countedList(const char* key, nlohmann::json items);
// The refusal of a tool that needs the engine (or a document) when there is none.
inline constexpr const char* engineMissing = "Engine not available";

}  // namespace qivra::remote::bridge
