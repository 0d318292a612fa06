#pragma once

#include <filesystem>
#include <string>

namespace qivra::platform {

// The SHA-1 digest of the file's bytes as 40 lower-case hexadecimal digits,
// read in pieces (files of gigabytes keep a small buffer). Throws
// std::runtime_error when the file cannot be read to its end.
std::string sha1HexOfFile(const std::filesystem::path& file);

}  // namespace qivra::platform
