#pragma once

#include <filesystem>
#include <string_view>

namespace qivra::platform {

// Whether any process holds a lock on `file`, read from the kernel's lock
// table (the text of /proc/locks) without taking or touching a lock: a
// program that must not write beside a running application can ask without
// disturbing it. False when the file does not exist.
bool isFileLocked(const std::filesystem::path& file, std::string_view procLocks);
// The same against the live /proc/locks; false when it cannot be read.
bool isFileLocked(const std::filesystem::path& file);

}  // namespace qivra::platform
