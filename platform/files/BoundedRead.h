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

// Appends the whole of `file` to `into` on the same terms, so a caller assembling one text
// reads each file straight into it; on any other status `into` is left as it was.
BoundedRead::Status appendFileUpTo(const std::filesystem::path& file, std::size_t maxBytes,
                                   std::string& into);

// readFileUpTo, throwing std::runtime_error with a sentence for the user
// (missing, unreadable, too large) instead of a status.
std::string readFileUpToOrThrow(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace qivra::platform
