#pragma once

#include <string>
#include <string_view>

namespace qivra::platform {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text);
// Whether every byte of `text` is below 0x80; a block of bytes at a time.
bool isAscii(std::string_view text);

// `text` with every invalid sequence replaced by U+FFFD (one per maximal
// invalid subpart, as Unicode recommends); valid text comes back unchanged.
std::string repairedUtf8(std::string_view text);

}  // namespace qivra::platform
