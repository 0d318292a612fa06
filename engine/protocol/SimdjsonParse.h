#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qivra::mcp {

// The value nlohmann's parse gives for `text` (the same types, numbers and
// strings; the last of duplicate keys), read by simdjson at several times
// the speed. nullopt when simdjson cannot settle the text the same way: it
// refuses it (nlohmann decides the refusals and the numbers past 64 bits),
// a value has more than `maximumDepth` containers around it, or an integer
// zero may have been written "-0" (nlohmann keeps its sign, simdjson not).
std::optional<nlohmann::json> parseWithSimdjson(std::string_view text, int maximumDepth);

}  // namespace qivra::mcp
