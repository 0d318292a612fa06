#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/files/FileDescriptor.h"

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

// A file opened for a bounded read: refused by type and size when opened, so a caller assembling
// one text from several files learns every size before reading a byte and sizes the text once.
class BoundedFile {
public:
    BoundedFile(const std::filesystem::path& file, std::size_t maxBytes);

    BoundedRead::Status status() const { return status_; }
    // The size the file reported when opened: 0 for files that report none (/proc) or were refused.
    std::size_t reportedSize() const { return reportedSize_; }
    // Appends the whole file (at most maxBytes, however it grows) to `into`; on any other status
    // `into` is left as it was. Reads the file once.
    BoundedRead::Status appendTo(std::string& into);

private:
    FileDescriptor fd_;
    std::size_t maxBytes_;
    std::size_t reportedSize_ = 0;
    BoundedRead::Status status_;
};

// Appends the whole of `file` to `into` on the same terms, so a caller assembling one text
// reads each file straight into it; on any other status `into` is left as it was.
BoundedRead::Status appendFileUpTo(const std::filesystem::path& file, std::size_t maxBytes,
                                   std::string& into);

// readFileUpTo, throwing std::runtime_error with a sentence for the user
// (missing, unreadable, too large) instead of a status.
std::string readFileUpToOrThrow(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace qivra::platform
