#include "platform/files/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

namespace qivra::platform {

InstanceLock InstanceLock::acquire(const std::filesystem::path& file, pid_t pid) {
    FileDescriptor fd(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (fd.get() < 0) return {Outcome::unavailable, {}};
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return {Outcome::busy, {}};
    // Earlier, longer text is cut off; a failed write leaves the lock held.
    const std::string text = std::to_string(pid) + "\n";
    if (::ftruncate(fd.get(), 0) == 0) {
        [[maybe_unused]] const auto written = ::pwrite(fd.get(), text.data(), text.size(), 0);
    }
    return {Outcome::held, std::move(fd)};
}

void InstanceLock::release() {
    if (fd_.get() < 0) return;
    ::flock(fd_.get(), LOCK_UN);
    fd_.reset();
}

}  // namespace qivra::platform
