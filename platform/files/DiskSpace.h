#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace qivra::platform {

// How large the file system holding a path is, and how much of it a writer
// without root's reserve may still use.
struct DiskSpace {
    std::uint64_t total = 0;
    std::uint64_t available = 0;
};

// The space of the file system holding `path`; nothing when it cannot be
// read. Any thread.
std::optional<DiskSpace> diskSpaceOf(const std::filesystem::path& path);

}  // namespace qivra::platform
