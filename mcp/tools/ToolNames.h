#pragma once

#include <string_view>

namespace qivra::mcp {

// The names agents give shell sessions and mail channels: 1 to 64
// user-perceived characters, each scalar a letter, mark or digit of any
// script, "-" or "_". Used unchanged: no trimming, case kept.
bool isValidToolName(std::string_view name);

}  // namespace qivra::mcp
