#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qivra {

using Bytes = std::vector<std::uint8_t>;

// Standard Base64 with padding, as the document writes bytes.
std::string base64Encode(const Bytes& bytes);
// Strict: padded, no whitespace, only the standard alphabet; else nothing.
std::optional<Bytes> base64Decode(std::string_view text);

}  // namespace qivra
