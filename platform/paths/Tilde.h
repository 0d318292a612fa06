#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qivra::platform {

// `path` with a leading "~" or "~/" replaced by `home`; anything else
// (including "~user") unchanged.
std::string expandingTilde(std::string_view path, const std::filesystem::path& home);

// The path as a standardized file location: "." and ".." resolved lexically
// and no trailing separator (except for "/" itself).
std::string standardizedPath(std::string_view path);

}  // namespace qivra::platform
