#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "models/PlainValue.h"

namespace qivra {

// Bounds for a property list from outside. Input beyond them is refused
// whole, never read in part.
struct PlistLimits {
    std::size_t maxBytes = 16 * 1024 * 1024;
    int maxDepth = 256;              // nested arrays and dictionaries
    std::size_t maxNodes = 1000000;  // values after shared binary objects are expanded
};

// Reads an XML or binary property list into a value tree. Integers come back
// as signed 64-bit values (the binary format's own reading), text and keys
// as valid UTF-8 (invalid sequences become U+FFFD), UIDs as null. Nothing for
// anything that is no property list or breaks a limit (too large, too deep,
// too many values, a cycle, an entity declaration).
//
// Pure code, callable from any thread.
std::optional<PlainValue> readPropertyList(std::string_view bytes, const PlistLimits& limits = {});

}  // namespace qivra
