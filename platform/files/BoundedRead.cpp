#include "platform/files/BoundedRead.h"

#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace qivra::platform {

BoundedFile::BoundedFile(const std::filesystem::path& file, std::size_t maxBytes)
    // O_NONBLOCK keeps a FIFO from blocking the open; it is refused below.
    : fd_(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)),
      maxBytes_(maxBytes),
      status_(BoundedRead::Status::ok) {
    using Status = BoundedRead::Status;
    if (fd_.get() < 0) {
        status_ = errno == ENOENT ? Status::missing : Status::unreadable;
        return;
    }
    struct stat info {};
    if (::fstat(fd_.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        status_ = Status::unreadable;
    } else if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        status_ = Status::tooLarge;
    } else {
        reportedSize_ = static_cast<std::size_t>(info.st_size);
        return;
    }
    fd_.reset();
}

BoundedRead::Status BoundedFile::appendTo(std::string& into) {
    using Status = BoundedRead::Status;
    if (status_ != Status::ok) return status_;
    // The file may grow while it is read: never take more than the bound. One spare byte lets
    // the end-of-file read of an unchanged file land without growing (and copying) the buffer.
    const std::size_t start = into.size();
    const auto fail = [&](Status status) {
        into.resize(start);
        return status_ = status;
    };
    into.resize(start + reportedSize_ + 1);
    std::size_t filled = 0;
    for (;;) {
        if (start + filled == into.size()) {
            if (filled > maxBytes_) return fail(Status::tooLarge);
            // Files that report no size (/proc) grow geometrically, never past the bound.
            into.resize(start + std::min(maxBytes_ + 1, std::max<std::size_t>(filled * 2, 4096)));
        }
        const ssize_t got =
            ::read(fd_.get(), into.data() + start + filled, into.size() - start - filled);
        if (got < 0) {
            if (errno == EINTR) continue;
            return fail(Status::unreadable);
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > maxBytes_) return fail(Status::tooLarge);
    into.resize(start + filled);
    fd_.reset();
    return status_;
}

BoundedRead::Status appendFileUpTo(const std::filesystem::path& file, std::size_t maxBytes,
                                   std::string& into) {
    return BoundedFile(file, maxBytes).appendTo(into);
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
