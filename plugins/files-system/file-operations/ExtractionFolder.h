#pragma once

#include <sys/types.h>
#include <time.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/FileDescriptor.h"

namespace qivra::plugins::files {

// The times an archive gives an item; the time of writing stands in for a missing one.
struct ItemTimes {
    std::optional<timespec> accessed;
    std::optional<timespec> modified;
};

// The folder an archive is expanded into. Every item is reached from an open descriptor of the
// folder, one folder at a time and never through a symbolic link (one met on the way stops the
// extraction), so nothing lands outside the folder, whatever it held before or whatever changes
// in it meanwhile. The folders of the entry last written stay open for the next one, so an
// archive listed folder by folder opens each folder once. Items are named by their checked
// components (safeEntryComponents); an existing item of that name is replaced, a folder only
// when empty. Modes are the permission bits given narrowed by the umask, never writable by
// group or others. Each operation answers an error text, or nothing when it succeeded. One
// thread.
class ExtractionFolder {
public:
    using Components = std::vector<std::string>;
    using Failure = std::optional<std::string>;

    // Opens the existing folder `folder`; nothing, with `error` set, when it cannot be.
    static std::optional<ExtractionFolder> open(const std::filesystem::path& folder,
                                                std::string& error);

    // A folder, kept when it exists; its mode and times are given by finish().
    Failure makeFolder(const Components& item, mode_t mode, const ItemTimes& times);
    Failure makeSymlink(const Components& item, const std::string& target, const ItemTimes& times);
    // A hard link to an item written before.
    Failure makeHardLink(const Components& item, const Components& target);
    // A file of at most `size` bytes: its content is written in blocks (bytes past `size` are
    // dropped), then it is ended.
    Failure beginFile(const Components& item, mode_t mode, const ItemTimes& times,
                      std::uint64_t size);
    Failure writeFile(const void* block, std::size_t size, std::int64_t offset);
    Failure endFile();
    // Gives the archive's folders their modes and times, deepest first (they stayed writable
    // while their items were written).
    Failure finish();

private:
    struct FolderSettings {
        Components item;
        mode_t mode;
        ItemTimes times;
    };
    struct OpenFile {
        platform::FileDescriptor fd;
        std::string name;
        std::uint64_t size;
        ItemTimes times;
    };

    ExtractionFolder(platform::FileDescriptor root, mode_t permitted)
        : root_(std::move(root)), permitted_(permitted) {}

    // The descriptor of the folder the first `count` components of `item` name, made as
    // needed; it stays valid until the next call.
    std::pair<int, Failure> openedFolder(const Components& item, std::size_t count);
    std::pair<int, Failure> parentOf(const Components& item) {
        return openedFolder(item, item.size() - 1);
    }
    // The folder the first `count` components of `item` name, made by nobody: negative, with
    // errno set, when it cannot be opened.
    platform::FileDescriptor existingFolder(const Components& item, std::size_t count) const;
    // Removes what stands at `item` (its name in the folder `parent`), if anything.
    Failure clearPlace(int parent, const Components& item);

    platform::FileDescriptor root_;
    // The permission bits an item may have.
    mode_t permitted_;
    // The open folders from the root down: the folders of the entry last written.
    std::vector<std::pair<std::string, platform::FileDescriptor>> open_;
    std::vector<FolderSettings> folders_;
    std::optional<OpenFile> file_;
};

}  // namespace qivra::plugins::files
