#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "coach/core/CoachConversation.h"

namespace tovira {

// The coach's conversation file: one compact JSON array of conversations.
// The file is outside input: it is read whole or not at all.
namespace CoachConversationFile {

inline constexpr std::size_t maxBytes = 64 * 1024 * 1024;
inline constexpr std::size_t maxNestingDepth = 32;

// Throws DecodingError (too large, not UTF-8, nested too deep, not JSON,
// or a record that does not read).
std::vector<CoachConversation> decode(std::string_view bytes);
// Throws nlohmann's error for text that is not UTF-8.
std::string encode(const std::vector<CoachConversation>& conversations);

}  // namespace CoachConversationFile

}  // namespace tovira
