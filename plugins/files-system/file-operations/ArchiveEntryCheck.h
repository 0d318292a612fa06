#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qivra::plugins::files {

// One entry of an archive as it is stored: its name, what it is, and for a
// link the name it points to.
struct ArchiveEntry {
    enum class Kind { file, folder, symlink, hardlink, other };
    std::string name;
    Kind kind = Kind::file;
    std::string linkTarget;
    // The size it declares, for files.
    std::uint64_t size = 0;

    bool operator==(const ArchiveEntry&) const = default;
};

// The components of an entry name below the target folder, "." and empty
// pieces dropped; nothing when the name cannot stay inside it (absolute,
// "..", control characters, or empty).
std::optional<std::vector<std::string>> safeEntryComponents(const std::string& name);

// Decides which entries of one archive may be written into a folder. Every
// symbolic-link entry of the archive is known before the first check, so an
// entry is judged the same whatever order the archive lists them in. Blocked:
// names that leave the folder, entries reached through one of the archive's
// links, links that point outside the folder or through another link, hard
// links to blocked names, and devices, pipes and sockets.
class ArchiveEntryCheck {
public:
    explicit ArchiveEntryCheck(const std::vector<ArchiveEntry>& entries);
    bool isSafe(const ArchiveEntry& entry) const;

private:
    bool throughLink(const std::vector<std::string>& components, std::size_t count) const;
    std::set<std::vector<std::string>> links_;
};

}  // namespace qivra::plugins::files
