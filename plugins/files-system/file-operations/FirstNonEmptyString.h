#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "models/AnyCodable.h"

namespace qivra::plugins {

// The common reader of text parameters with alias keys: the first value, in
// key order, that is a string and not empty once trimmed of white space and
// line breaks, trimmed; the empty text when no key qualifies. Values of other
// kinds are passed over, never converted.
std::string firstNonEmptyString(const AnyCodableMap& data,
                                std::initializer_list<std::string_view> keys);

}  // namespace qivra::plugins
