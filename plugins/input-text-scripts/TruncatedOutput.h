#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qivra::plugins {

// `text` when it has at most `limit` user-perceived characters; else its
// first `limit` characters followed by "… (<full count> characters)".
std::string truncatedOutput(std::string_view text, std::size_t limit);

// `text` when it has at most `limit` user-perceived characters; else its
// first `limit` characters followed by "..." (the web and model answers).
std::string cutWithDots(std::string_view text, std::size_t limit);

}  // namespace qivra::plugins
