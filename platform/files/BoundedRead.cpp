#include "platform/files/BoundedRead.h"

#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/files/FileDescriptor.h"

namespace qivra::platform {

BoundedRead::Status appendFileUpTo(const std::filesystem::path& file, std::size_t maxBytes,
                                   std::string& into) {
    using Status = BoundedRead::Status;
    // O_NONBLOCK keeps a FIFO from blocking the open; it is refused below.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) return errno == ENOENT ? Status::missing : Status::unreadable;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return Status::unreadable;
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) return Status::tooLarge;

    // The file may grow while it is read: never take more than the bound. One spare byte lets
    // the end-of-file read of an unchanged file land without growing (and copying) the buffer.
    const std::size_t start = into.size();
    const auto fail = [&](Status status) {
        into.resize(start);
        return status;
    };
    into.resize(start + static_cast<std::size_t>(info.st_size) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (start + filled == into.size()) {
            if (filled > maxBytes) return fail(Status::tooLarge);
            // Files that report no size (/proc) grow geometrically, never past the bound.
            into.resize(start + std::min(maxBytes + 1, std::max<std::size_t>(filled * 2, 4096)));
        }
        const ssize_t got =
            ::read(fd.get(), into.data() + start + filled, into.size() - start - filled);
        if (got < 0) {
            if (errno == EINTR) continue;
            return fail(Status::unreadable);
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > maxBytes) return fail(Status::tooLarge);
    into.resize(start + filled);
    return Status::ok;
}

BoundedRead readFileUpTo(const std::filesystem::path& file, std::size_t maxBytes) {
    BoundedRead result;
    result.status = appendFileUpTo(file, maxBytes, result.bytes);
    return result;
}

std::string readFileUpToOrThrow(const std::filesystem::path& file, std::size_t maxBytes) {
    auto read = readFileUpTo(file, maxBytes);
    switch (read.status) {
        case BoundedRead::Status::ok:
            return std::move(read.bytes);
        case BoundedRead::Status::missing:
            throw std::runtime_error("No file at " + file.string() + ".");
        case BoundedRead::Status::tooLarge:
            throw std::runtime_error(file.string() + " is larger than " + std::to_string(maxBytes) +
                                     " bytes.");
        case BoundedRead::Status::unreadable:
            break;
    }
    throw std::runtime_error(file.string() + " cannot be read.");
}

}  // namespace qivra::platform
