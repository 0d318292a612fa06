#include "plugins/files-system/file-operations/ArchiveEntryCheck.h"

#include <algorithm>
#include <string_view>

namespace qivra::plugins::files {

namespace {

bool hasControlCharacter(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) return true;
    }
    return false;
}

std::vector<std::string> pieces(std::string_view text) {
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('/', start), text.size());
        result.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

}  // namespace

std::optional<std::vector<std::string>> safeEntryComponents(const std::string& name) {
    if (name.empty() || name.front() == '/' || hasControlCharacter(name)) return std::nullopt;
    std::vector<std::string> components;
    for (std::string& piece : pieces(name)) {
        if (piece.empty() || piece == ".") continue;
        if (piece == "..") return std::nullopt;
        components.push_back(std::move(piece));
    }
    return components;
}

ArchiveEntryCheck::ArchiveEntryCheck(const std::vector<ArchiveEntry>& entries) {
    for (const ArchiveEntry& entry : entries) {
        if (entry.kind != ArchiveEntry::Kind::symlink) continue;
        if (auto components = safeEntryComponents(entry.name))
            links_.insert(std::move(*components));
    }
}

bool ArchiveEntryCheck::throughLink(const std::vector<std::string>& components,
                                    std::size_t count) const {
    std::vector<std::string> prefix;
    for (std::size_t index = 0; index < count && index < components.size(); ++index) {
        prefix.push_back(components[index]);
        if (links_.contains(prefix)) return true;
    }
    return false;
}

bool ArchiveEntryCheck::isSafe(const ArchiveEntry& entry) const {
    const auto components = safeEntryComponents(entry.name);
    if (!components) return false;
    // Every folder above the entry must be a real folder of the archive.
    if (!components->empty() && throughLink(*components, components->size() - 1)) return false;
    switch (entry.kind) {
        case ArchiveEntry::Kind::file:
        case ArchiveEntry::Kind::folder:
            return true;
        case ArchiveEntry::Kind::hardlink: {
            const auto target = safeEntryComponents(entry.linkTarget);
            return target && !target->empty() && !throughLink(*target, target->size());
        }
        case ArchiveEntry::Kind::symlink: {
            const std::string& target = entry.linkTarget;
            if (components->empty() || target.empty() || target.front() == '/' ||
                hasControlCharacter(target))
                return false;
            // Walk from the link's folder: the walk may neither climb above
            // the target folder nor pass through a link of the archive (it
            // may end on one, which is checked as an entry of its own).
            std::vector<std::string> place(components->begin(), components->end() - 1);
            for (const std::string& piece : pieces(target)) {
                if (piece.empty() || piece == ".") continue;
                if (!place.empty() && links_.contains(place)) return false;
                if (piece != "..") {
                    place.push_back(piece);
                } else if (place.empty()) {
                    return false;
                } else {
                    place.pop_back();
                }
            }
            return true;
        }
        case ArchiveEntry::Kind::other:
            return false;
    }
    return false;
}

}  // namespace qivra::plugins::files
