#include "platform/files/WriteAccess.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/files/PrivateFolder.h"

namespace qivra::platform {

namespace {

std::error_code lastError() {
    return {errno, std::generic_category()};
}

}  // namespace

std::error_code writeAccessFailure(const std::filesystem::path& folder) {
    if (const auto error = createPrivateFolders(folder)) return error;
    std::string probe = (folder / ".write-check.XXXXXX").string();
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return lastError();
    std::error_code failure;
    ssize_t written = -1;
    do {
        written = ::write(fd, "\n", 1);
    } while (written < 0 && errno == EINTR);
    if (written < 0) failure = lastError();
    // Some file systems (NFS) tell a full disk only as the file closes.
    if (::close(fd) != 0 && !failure) failure = lastError();
    if (::unlink(probe.c_str()) != 0 && !failure) failure = lastError();
    return failure;
}

}  // namespace qivra::platform
