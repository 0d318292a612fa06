#include "plugins/files-system/file-operations/ExtractionFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>

#include "platform/files/BoundedRead.h"

namespace qivra::plugins::files {

namespace {

using platform::FileDescriptor;
using Failure = ExtractionFolder::Failure;

constexpr int folderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

std::string joined(const ExtractionFolder::Components& item, std::size_t count) {
    std::string path;
    for (std::size_t index = 0; index < count && index < item.size(); ++index)
        path.append(index ? "/" : "").append(item[index]);
    return path;
}

Failure systemFailure(std::string_view doing, const ExtractionFolder::Components& item,
                      std::size_t count, int error) {
    return std::string(doing) + " " + joined(item, count) + ": " + std::strerror(error);
}

// The umask, read without changing it (umask(2) can only set it, and other threads create
// files meanwhile); nothing when the kernel does not say.
std::optional<mode_t> currentUmask() {
    const auto status = platform::readFileUpTo("/proc/self/status", 64 * 1024);
    constexpr std::string_view key = "\nUmask:\t";
    const auto at = status.bytes.find(key);
    if (!status.ok() || at == std::string::npos) return std::nullopt;
    const char* digits = status.bytes.data() + at + key.size();
    unsigned value = 0;
    const auto [end, error] =
        std::from_chars(digits, status.bytes.data() + status.bytes.size(), value, 8);
    if (error != std::errc() || end == digits) return std::nullopt;
    return static_cast<mode_t>(value & 0777);
}

// The times for futimens/utimensat: now for a time the archive does not give.
struct TimePair {
    timespec values[2];
    explicit TimePair(const ItemTimes& times) {
        const timespec now{0, UTIME_NOW};
        values[0] = times.accessed.value_or(now);
        values[1] = times.modified.value_or(now);
    }
};

bool anyTime(const ItemTimes& times) {
    return times.accessed || times.modified;
}

// Opens the folder `name` in `parent` without following a link.
FileDescriptor openFolder(int parent, const std::string& name) {
    return FileDescriptor(::openat(parent, name.c_str(), folderFlags));
}

// Creates the file `name` in `parent`, where nothing of that name may be.
FileDescriptor createFile(int parent, const std::string& name, mode_t mode) {
    return FileDescriptor(
        ::openat(parent, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
}

}  // namespace

std::optional<ExtractionFolder> ExtractionFolder::open(const std::filesystem::path& folder,
                                                       std::string& error) {
    FileDescriptor root(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (root.get() < 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    // The umask narrows the modes an archive gives, as it would any other
    // program's; group and others never get to write.
    return ExtractionFolder(std::move(root), 0777 & ~(currentUmask().value_or(022) | 022));
}

std::pair<int, Failure> ExtractionFolder::openedFolder(const Components& item, std::size_t depth) {
    std::size_t kept = 0;
    while (kept < open_.size() && kept < depth && open_[kept].first == item[kept])
        ++kept;
    open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(kept), open_.end());
    for (std::size_t index = kept; index < depth; ++index) {
        const int parent = open_.empty() ? root_.get() : open_.back().second.get();
        const std::string& name = item[index];
        FileDescriptor folder = openFolder(parent, name);
        if (folder.get() < 0 && errno == ENOENT) {
            if (::mkdirat(parent, name.c_str(), 0700 | permitted_) != 0 && errno != EEXIST)
                return {-1, systemFailure("Cannot create folder", item, index + 1, errno)};
            folder = openFolder(parent, name);
        } else if (folder.get() < 0 && (errno == ENOTDIR || errno == ELOOP)) {
            // Something else has the folder's name: a link is never followed, a file is
            // replaced by the folder.
            struct stat info {};
            if (::fstatat(parent, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISLNK(info.st_mode))
                return {-1, "Cannot extract through symlink " + joined(item, index + 1)};
            if (::unlinkat(parent, name.c_str(), 0) != 0 ||
                ::mkdirat(parent, name.c_str(), 0700 | permitted_) != 0)
                return {-1, systemFailure("Cannot create folder", item, index + 1, errno)};
            folder = openFolder(parent, name);
        }
        if (folder.get() < 0)
            return {-1, systemFailure("Cannot open folder", item, index + 1, errno)};
        open_.emplace_back(name, std::move(folder));
    }
    return {open_.empty() ? root_.get() : open_.back().second.get(), std::nullopt};
}

FileDescriptor ExtractionFolder::existingFolder(const Components& item, std::size_t count) const {
    FileDescriptor folder(::fcntl(root_.get(), F_DUPFD_CLOEXEC, 0));
    for (std::size_t index = 0; index < count && folder.get() >= 0; ++index)
        folder = openFolder(folder.get(), item[index]);
    return folder;
}

Failure ExtractionFolder::clearPlace(int parent, const Components& item) {
    const char* name = item.back().c_str();
    if (::unlinkat(parent, name, 0) == 0 || errno == ENOENT) return std::nullopt;
    if (errno == EISDIR && ::unlinkat(parent, name, AT_REMOVEDIR) == 0) return std::nullopt;
    return systemFailure("Cannot replace", item, item.size(), errno);
}

Failure ExtractionFolder::makeFolder(const Components& item, mode_t mode, const ItemTimes& times) {
    const auto [parent, failure] = parentOf(item);
    if (failure) return failure;
    // A link in the folder's own place is replaced, never followed.
    struct stat info {};
    if (::fstatat(parent, item.back().c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(info.st_mode)) {
        if (auto cleared = clearPlace(parent, item)) return cleared;
    }
    if (auto opened = openedFolder(item, item.size()).second) return opened;
    folders_.push_back({item, mode, times});
    return std::nullopt;
}

Failure ExtractionFolder::makeSymlink(const Components& item, const std::string& target,
                                      const ItemTimes& times) {
    const auto [parent, failure] = parentOf(item);
    if (failure) return failure;
    if (auto cleared = clearPlace(parent, item)) return cleared;
    const char* name = item.back().c_str();
    if (::symlinkat(target.c_str(), parent, name) != 0)
        return systemFailure("Cannot create link", item, item.size(), errno);
    const TimePair values(times);
    if (anyTime(times) && ::utimensat(parent, name, values.values, AT_SYMLINK_NOFOLLOW) != 0)
        return systemFailure("Cannot set the times of", item, item.size(), errno);
    return std::nullopt;
}

Failure ExtractionFolder::makeHardLink(const Components& item, const Components& target) {
    const FileDescriptor targetFolder = existingFolder(target, target.size() - 1);
    if (targetFolder.get() < 0)
        return systemFailure("Cannot open", target, target.size() - 1, errno);
    const auto [parent, failure] = parentOf(item);
    if (failure) return failure;
    if (auto cleared = clearPlace(parent, item)) return cleared;
    if (::linkat(targetFolder.get(), target.back().c_str(), parent, item.back().c_str(), 0) != 0)
        return systemFailure("Cannot create link", item, item.size(), errno);
    return std::nullopt;
}

Failure ExtractionFolder::beginFile(const Components& item, mode_t mode, const ItemTimes& times,
                                    std::uint64_t size) {
    file_.reset();
    const auto [parent, failure] = parentOf(item);
    if (failure) return failure;
    mode &= permitted_;
    FileDescriptor fd = createFile(parent, item.back(), mode);
    if (fd.get() < 0 && errno == EEXIST) {
        if (auto cleared = clearPlace(parent, item)) return cleared;
        fd = createFile(parent, item.back(), mode);
    }
    if (fd.get() < 0) return systemFailure("Cannot create", item, item.size(), errno);
    file_.emplace(OpenFile{std::move(fd), joined(item, item.size()), size, times});
    return std::nullopt;
}

Failure ExtractionFolder::writeFile(const void* block, std::size_t size, std::int64_t offset) {
    if (!file_) return "No file is open";
    if (offset < 0 || static_cast<std::uint64_t>(offset) >= file_->size) return std::nullopt;
    size = static_cast<std::size_t>(
        std::min<std::uint64_t>(size, file_->size - static_cast<std::uint64_t>(offset)));
    const auto* bytes = static_cast<const char*>(block);
    while (size > 0) {
        const ssize_t written = ::pwrite(file_->fd.get(), bytes, size, offset);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return "Cannot write " + file_->name + ": " + std::strerror(errno);
        bytes += written;
        size -= static_cast<std::size_t>(written);
        offset += written;
    }
    return std::nullopt;
}

Failure ExtractionFolder::endFile() {
    if (!file_) return "No file is open";
    const OpenFile file = std::move(*file_);
    file_.reset();
    const TimePair values(file.times);
    if (anyTime(file.times) && ::futimens(file.fd.get(), values.values) != 0)
        return "Cannot set the times of " + file.name + ": " + std::strerror(errno);
    return std::nullopt;
}

Failure ExtractionFolder::finish() {
    open_.clear();
    // Deepest first: a folder made read-only no longer takes its own folders' settings.
    std::sort(folders_.begin(), folders_.end(),
              [](const FolderSettings& a, const FolderSettings& b) { return a.item > b.item; });
    for (const FolderSettings& settings : folders_) {
        const auto& item = settings.item;
        const FileDescriptor parent = existingFolder(item, item.size() - 1);
        FileDescriptor folder;
        if (parent.get() >= 0)
            folder = FileDescriptor(::openat(parent.get(), item.back().c_str(),
                                             O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        // A later entry put something else in the folder's place.
        if (folder.get() < 0 && (errno == ENOENT || errno == ENOTDIR || errno == ELOOP)) continue;
        if (folder.get() < 0) return systemFailure("Cannot open", item, item.size(), errno);
        const TimePair values(settings.times);
        if (::fchmod(folder.get(), settings.mode & permitted_) != 0 ||
            (anyTime(settings.times) && ::futimens(folder.get(), values.values) != 0))
            return systemFailure("Cannot set the mode and times of", item, item.size(), errno);
    }
    folders_.clear();
    return std::nullopt;
}

}  // namespace qivra::plugins::files
