#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qivra::platform {

// Reads an environment variable; injected so tests never touch the real
// environment. An unset variable and an empty one both read as nullopt.
using Environment = std::function<std::optional<std::string>(std::string_view name)>;

Environment processEnvironment();

}  // namespace qivra::platform
