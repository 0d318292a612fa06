#pragma once

#include <string>
#include <string_view>

namespace qivra::platform {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text);

// `text` with every invalid sequence replaced by U+FFFD (one per maximal
// invalid subpart, as Unicode recommends); valid text comes back unchanged.
std::string repairedUtf8(std::string_view text);

}  // namespace qivra::platform
