#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "models/AnyCodable.h"

namespace qivra::plugins {

// The lenient readers of command parameters. A key holding a value of
// another kind counts as missing, so the next alias key gets its turn.

// The value under `key`, or nullptr.
const AnyCodable* parameter(const AnyCodableMap& data, std::string_view key);
// The text under `key` when it holds a string, untrimmed.
std::optional<std::string> stringParameter(const AnyCodableMap& data, std::string_view key);
// The first key holding a string, empty or not, untrimmed.
std::optional<std::string> firstString(const AnyCodableMap& data,
                                       std::initializer_list<std::string_view> keys);
// The number under `key`: an integer, a double, or a bool as 1 or 0; text
// and every other kind count as missing.
std::optional<double> numberParameter(const AnyCodableMap& data, std::string_view key);
// The first key holding a flag: a bool, or an integer (non-zero is true).
std::optional<bool> firstFlag(const AnyCodableMap& data,
                              std::initializer_list<std::string_view> keys);
// The first key holding an integer by the data model's integer conversion.
std::optional<std::int64_t> firstInteger(const AnyCodableMap& data,
                                         std::initializer_list<std::string_view> keys);
// The command number of "actionType", else "Action"; 0 reads as 1; 1 when
// neither gives an integer.
std::int64_t commandNumber(const AnyCodableMap& data);

}  // namespace qivra::plugins
