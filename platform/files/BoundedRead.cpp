#include "platform/files/BoundedRead.h"

#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/files/FileDescriptor.h"

namespace qivra::platform {

BoundedRead readFileUpTo(const std::filesystem::path& file, std::size_t maxBytes) {
    using Status = BoundedRead::Status;
    // O_NONBLOCK keeps a FIFO from blocking the open; it is refused below.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) return {errno == ENOENT ? Status::missing : Status::unreadable, {}};
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return {Status::unreadable, {}};
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) return {Status::tooLarge, {}};

    // The file may grow while it is read: never take more than the bound.
    BoundedRead result{Status::ok, {}};
    result.bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    for (;;) {
        if (filled == result.bytes.size()) {
            if (result.bytes.size() > maxBytes) return {Status::tooLarge, {}};
            result.bytes.resize(std::min(maxBytes + 1, result.bytes.size() + 4096));
            if (filled == result.bytes.size()) return {Status::tooLarge, {}};
        }
        const ssize_t got =
            ::read(fd.get(), result.bytes.data() + filled, result.bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR) continue;
            return {Status::unreadable, {}};
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > maxBytes) return {Status::tooLarge, {}};
    result.bytes.resize(filled);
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
