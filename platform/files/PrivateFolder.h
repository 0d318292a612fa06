#pragma once

#include <filesystem>
#include <system_error>

namespace qivra::platform {

// Creates `folder` and every missing folder above it with mode 0700, so
// nobody else can list or read what the product keeps there; folders that
// exist keep their mode. The mode is set explicitly, whatever the umask.
// Returns the error of the first step that failed (a file in the way gives
// not_a_directory).
std::error_code createPrivateFolders(const std::filesystem::path& folder);

}  // namespace qivra::platform
