#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace qivra::platform {

// A file read from outside the product, refused by size before its bytes
// are read, so a huge or endless file (a device, /proc) costs nothing.
struct BoundedRead {
    enum class Status { ok, missing, unreadable, tooLarge };
    Status status = Status::missing;
    std::string bytes;  // the content when ok

    bool ok() const { return status == Status::ok; }
};

// The whole of `file` when it is a regular file of at most `maxBytes`.
BoundedRead readFileUpTo(const std::filesystem::path& file, std::size_t maxBytes);

// The same, throwing std::runtime_error with a sentence for the user
// (missing, unreadable, too large) instead of a status.
std::string readFileUpToOrThrow(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace qivra::platform
