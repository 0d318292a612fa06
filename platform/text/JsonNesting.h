#pragma once

#include <cstddef>
#include <string_view>

namespace qivra::platform {

// Whether the JSON text nests arrays and objects deeper than `maxDepth`,
// judged in one pass over the bytes before any recursive reader sees them,
// so a hostile file cannot exhaust the stack.
bool jsonNestsDeeperThan(std::string_view text, std::size_t maxDepth);

}  // namespace qivra::platform
