#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace qivra::mcp {

// `value` as compact JSON: the bytes of value.dump(-1, ' ', false,
// error_handler_t::replace), written at about the speed of a copy. A string
// is copied in runs between the characters JSON must escape (quote,
// backslash, controls); only a string that is not UTF-8 (rare) and numbers
// that are not integers go through nlohmann's own writer.
std::string compactJsonText(const nlohmann::json& value);

}  // namespace qivra::mcp
