#include "plugins/files-system/finder/FolderMenus.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "platform/files/BoundedRead.h"
#include "platform/text/CaseInsensitive.h"
#include "plugins/input-text-scripts/CommandParameters.h"

namespace qivra::plugins {

namespace fs = std::filesystem;

namespace {

// A ".hidden" list longer than this is not read.
constexpr std::size_t hiddenListLimit = 1 << 20;

std::set<std::string, std::less<>> hiddenNames(const fs::path& folder) {
    std::set<std::string, std::less<>> names;
    const auto read = platform::readFileUpTo(folder / ".hidden", hiddenListLimit);
    if (!read.ok()) return names;
    const std::string* text = &read.bytes;
    std::size_t start = 0;
    while (start < text->size()) {
        const std::size_t end = std::min(text->find('\n', start), text->size());
        if (end > start) names.insert(text->substr(start, end - start));
        start = end + 1;
    }
    return names;
}

}  // namespace

FolderMenuOptions FolderMenuOptions::from(const AnyCodableMap& data) {
    FolderMenuOptions o;
    o.depth = std::clamp<std::int64_t>(
        firstInteger(data, {"depth", "Depth", "MenuDepth"}).value_or(3), 1, 8);
    o.displayIcons = firstFlag(data, {"displayIcons", "DisplayIcon"}).value_or(true);
    o.genericIcons = firstFlag(data, {"genericIcons", "GIcons"}).value_or(false);
    o.showDocuments = firstFlag(data, {"showDocuments", "ShowDocument"}).value_or(true);
    o.showApplications = firstFlag(data, {"showApplications", "ShowApplication"}).value_or(true);
    o.showFolders = firstFlag(data, {"showFolders", "ShowFolder"}).value_or(true);
    o.showPackageContents =
        firstFlag(data, {"showPackageContents", "ShowPackageContent"}).value_or(false);
    o.showInvisible = firstFlag(data, {"showInvisible", "ShowInvisible"}).value_or(false);
    o.showExtensions = firstFlag(data, {"showExtensions", "DisplayExtension"}).value_or(true);
    o.openFolder = firstFlag(data, {"openFolder", "FolderOpen"}).value_or(false);
    return o;
}

std::vector<FolderEntry> folderEntries(const std::string& folder,
                                       const FolderMenuOptions& options) {
    struct Entry {
        std::string key;
        FolderEntry entry;
    };
    std::vector<Entry> kept;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) return {};
    const auto hidden =
        options.showInvisible ? std::set<std::string, std::less<>>{} : hiddenNames(folder);
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) break;
        const fs::directory_entry& entry = *it;
        const std::string name = entry.path().filename().string();
        if (!options.showInvisible && (name.starts_with(".") || hidden.contains(name))) continue;
        // Only links need the full test; a plain entry's type came with the listing.
        std::error_code typeError;
        FolderItemKind kind = FolderItemKind::document;
        if (entry.is_symlink(typeError))
            kind = folderItemKind(entry.path().string());
        else if (platform::lowercased(entry.path().extension().string()) == ".app")
            kind = FolderItemKind::application;
        else if (entry.is_directory(typeError))
            kind = FolderItemKind::folder;
        const bool wanted = kind == FolderItemKind::application ? options.showApplications
                            : kind == FolderItemKind::folder    ? options.showFolders
                                                                : options.showDocuments;
        if (wanted) kept.push_back({platform::foldedCase(name), {entry.path().string(), kind}});
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Entry& a, const Entry& b) { return a.key < b.key; });
    std::vector<FolderEntry> entries;
    entries.reserve(kept.size());
    for (Entry& keptEntry : kept)
        entries.push_back(std::move(keptEntry.entry));
    return entries;
}

std::string folderEntryTitle(const std::string& path, const FolderMenuOptions& options) {
    const fs::path item(path);
    const std::string name = item.filename().string();
    if (options.showExtensions || name.starts_with(".")) return name;
    return item.stem().string();
}

}  // namespace qivra::plugins
