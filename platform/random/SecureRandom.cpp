#include "platform/random/SecureRandom.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace qivra::platform {
namespace {

[[noreturn]] void fail(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

void fillFromDevice(std::span<std::byte> bytes) {
    int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail("open /dev/urandom");
    while (!bytes.empty()) {
        ssize_t got = ::read(fd, bytes.data(), bytes.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            int error = got < 0 ? errno : EIO;
            ::close(fd);
            errno = error;
            fail("read /dev/urandom");
        }
        bytes = bytes.subspan(static_cast<std::size_t>(got));
    }
    ::close(fd);
}

}  // namespace

void fillSecureRandom(std::span<std::byte> bytes) {
    while (!bytes.empty()) {
        // Blocks only until the kernel's pool is first seeded.
        ssize_t got = ::getrandom(bytes.data(), bytes.size(), 0);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && errno == ENOSYS) return fillFromDevice(bytes);
        if (got < 0) fail("getrandom");
        bytes = bytes.subspan(static_cast<std::size_t>(got));
    }
}

}  // namespace qivra::platform
