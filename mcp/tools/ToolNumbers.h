#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace qivra::mcp {

// The largest window id the display server gives (its ids are 32 bits).
inline constexpr std::int64_t largestWindowNumber = 4294967295LL;

// A coordinate or size as JSON: whole numbers as integers (1280, not
// 1280.0), others as they are.
inline nlohmann::json jsonNumber(double value) {
    if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 9.0e15)
        return static_cast<std::int64_t>(value);
    return value;
}

// `value` cut toward zero as decimal text; values beyond the signed 64-bit
// range are written as its ends.
inline std::string truncatedText(double value) {
    constexpr double top = 9223372036854775807.0;  // 2^63, just above the largest
    if (std::isnan(value)) return "0";
    if (value >= top) return std::to_string(std::numeric_limits<std::int64_t>::max());
    if (value < -top) return std::to_string(std::numeric_limits<std::int64_t>::min());
    return std::to_string(static_cast<std::int64_t>(std::trunc(value)));
}

// Rounded to two decimals, halves away from zero.
inline double hundredths(double value) {
    return std::round(value * 100) / 100;
}

}  // namespace qivra::mcp
