#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qivra::platform {

enum class Utf16Order { fromMarkElseBigEndian, littleEndian };

// UTF-16 bytes as UTF-8 text. With `fromMarkElseBigEndian` a leading byte
// order mark picks the order (and is dropped), else big-endian is assumed.
// Nothing for an odd number of bytes or an unpaired surrogate.
std::optional<std::string> utf16ToUtf8(const std::vector<std::uint8_t>& bytes,
                                       Utf16Order order = Utf16Order::fromMarkElseBigEndian);

}  // namespace qivra::platform
