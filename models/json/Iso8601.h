#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace qivra {

// The internet date-time form of ISO 8601 that the product's exchange files
// use: UTC, whole seconds, "2024-03-05T14:07:09Z".
std::string iso8601String(std::chrono::system_clock::time_point time);

// Reads that form; the offset may also be written "+hh:mm" or "-hh:mm".
// Nothing for any other text, for a date or time that does not exist, and
// for a date the clock cannot hold (before 1678 or after 2262).
std::optional<std::chrono::system_clock::time_point> parseIso8601(std::string_view text);

// The same form with fractional seconds, as the MCP server stamps its lines
// ("2025-03-04T05:06:07.089Z"): one to nine digits after the seconds, which
// this form requires.
std::optional<std::chrono::system_clock::time_point> parseIso8601WithFraction(
    std::string_view text);

}  // namespace qivra
