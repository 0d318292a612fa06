#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "models/json/Coding.h"

namespace qivra::coding {

// A document's stored text: pretty-printed, the keys of every object in
// ascending order (nlohmann's objects are ordered maps). A value JSON cannot
// hold raises EncodingError, its message starting with `what`. Most of a
// large dump's time goes into growing its text: a caller that knows about how
// long the text will be (the last save's size) passes it as `expectedSize`.
std::string prettyText(const Json& document, std::string_view what, std::size_t expectedSize = 0);

}  // namespace qivra::coding
