#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qivra::platform {

// `text` for the inside of a script's string literal: backslashes doubled,
// then double quotes escaped.
std::string scriptStringEscaped(std::string_view text);

// The inside of a literal unescaped; nothing when it holds a quote that is
// not escaped or a backslash that escapes nothing scriptStringEscaped
// escapes, so only what the builder could have written comes back.
std::optional<std::string> scriptStringUnescaped(std::string_view literal);

}  // namespace qivra::platform
