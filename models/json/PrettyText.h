#pragma once

#include <string>
#include <string_view>

#include "models/json/Coding.h"

namespace qivra::coding {

// A document's stored text: pretty-printed, the keys of every object in
// ascending order (nlohmann's objects are ordered maps). A value JSON cannot
// hold raises EncodingError, its message starting with `what`.
std::string prettyText(const Json& document, std::string_view what);

}  // namespace qivra::coding
