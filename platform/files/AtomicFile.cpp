#include "platform/files/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

namespace qivra::platform {

namespace {

[[noreturn]] void fail(const std::filesystem::path& file, const char* step, int error) {
    throw std::runtime_error("Cannot write " + file.string() + " (" + step +
                             "): " + std::strerror(error));
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

}  // namespace

void writeFileAtomically(const std::filesystem::path& file, std::string_view contents) {
    const std::filesystem::path folder =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::string pattern = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    Descriptor temporary(::mkstemp(pattern.data()));
    if (temporary.get() < 0) fail(file, "create temporary file", errno);
    auto discard = [&](const char* step) {
        const int error = errno;
        ::unlink(pattern.c_str());
        fail(file, step, error);
    };
    // mkstemp makes the file 0600; settings files are private anyway.
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        const ssize_t written = ::write(temporary.get(), data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            discard("write");
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    if (::fsync(temporary.get()) != 0) discard("flush");
    if (::close(temporary.release()) != 0) discard("close");
    if (::rename(pattern.c_str(), file.c_str()) != 0) discard("rename");
    Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() >= 0) ::fsync(directory.get());
}

}  // namespace qivra::platform
