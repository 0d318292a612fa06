#pragma once

#include <filesystem>
#include <string_view>

namespace qivra::platform {

// Replaces `file` with `contents` so that readers see either the old file
// whole or the new one whole: write a temporary file in the same folder,
// flush it to disk, rename it over the old one, flush the folder. Throws
// std::runtime_error (with the path and the reason) and leaves the old file
// untouched when any step fails.
void writeFileAtomically(const std::filesystem::path& file, std::string_view contents);

}  // namespace qivra::platform
