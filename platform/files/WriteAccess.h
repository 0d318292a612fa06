#pragma once

#include <filesystem>
#include <system_error>

namespace qivra::platform {

// Whether files can be kept in `folder` now: the folder (made private with
// its missing parents when absent) takes a new file holding a byte, which
// is then removed. The error of the first step that failed, none when all
// worked: a read-only or foreign folder fails the creation, a full disk or
// a file-size limit the write. Nothing stays behind. Any thread.
std::error_code writeAccessFailure(const std::filesystem::path& folder);

}  // namespace qivra::platform
