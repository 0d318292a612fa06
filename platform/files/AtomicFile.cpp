#include "platform/files/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <system_error>

#include "platform/files/BoundedRead.h"

namespace qivra::platform {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(int error, const std::string& what, const fs::path& file) {
    throw std::system_error(error, std::generic_category(), what + " " + file.string());
}

// Closes the descriptor and removes the temporary file unless released.
class TemporaryFile {
public:
    explicit TemporaryFile(const fs::path& target) {
        path_ = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
        fd_ = mkstemp(path_.data());
        if (fd_ < 0) fail(errno, "Cannot create a temporary file for", target);
    }
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }
    void release() { path_.clear(); }

private:
    std::string path_;
    int fd_ = -1;
};

void writeAll(int fd, std::string_view bytes, const fs::path& file) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            fail(errno, "Cannot write", file);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Users keep passwords and keys in what the product writes: a new file is
// readable by its owner only.
constexpr mode_t newFileMode = 0600;

// The file a write to `file` replaces: `file` itself, or, when it is a
// symbolic link, the file the link leads to, so the link stays in place.
fs::path writeTarget(const fs::path& file) {
    fs::path target = file;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!fs::is_symlink(target, error)) return target;
        const fs::path next = fs::read_symlink(target, error);
        if (error) fail(error.value(), "Cannot read the link", file);
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    fail(ELOOP, "Too many links lead from", file);
}

}  // namespace

void writeFileAtomically(const fs::path& requested, std::string_view bytes) {
    const fs::path file = writeTarget(requested);
    // Keep the mode the file had, so a rewrite never widens or narrows access.
    struct stat existing {};
    const mode_t mode =
        ::stat(file.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : newFileMode;
    writeFileAtomically(file, bytes, mode);
}

void writeFileAtomically(const fs::path& requested, std::string_view bytes, mode_t mode) {
    const fs::path file = writeTarget(requested);
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    TemporaryFile temporary(folder / file.filename());
    if (::fchmod(temporary.fd(), mode) != 0) fail(errno, "Cannot set the mode of", file);
    writeAll(temporary.fd(), bytes, file);
    if (::fsync(temporary.fd()) != 0) fail(errno, "Cannot flush", file);
    if (temporary.close() != 0) fail(errno, "Cannot close", file);
    if (::rename(temporary.path().c_str(), file.c_str()) != 0) fail(errno, "Cannot replace", file);
    temporary.release();

    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) fail(errno, "Cannot open the folder of", file);
    const int synced = ::fsync(folderFd);
    const int error = errno;
    ::close(folderFd);
    if (synced != 0) fail(error, "Cannot flush the folder of", file);
}

std::optional<std::string> readWholeFile(const fs::path& file) {
    // Unbounded, as the product's own files are: the bounded reader with no bound.
    std::string bytes;
    if (appendFileUpTo(file, std::numeric_limits<std::size_t>::max() / 2, bytes) !=
        BoundedRead::Status::ok)
        return std::nullopt;
    return bytes;
}

}  // namespace qivra::platform
