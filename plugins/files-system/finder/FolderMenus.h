#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "models/AnyCodable.h"
#include "plugins/files-system/finder/FinderItems.h"

namespace qivra::plugins {

// What a folder menu lists and how.
struct FolderMenuOptions {
    std::int64_t depth = 3;  // menu levels that list contents, 1 … 8
    bool displayIcons = true;
    bool genericIcons = false;
    bool showDocuments = true;
    bool showApplications = true;
    bool showFolders = true;
    bool showPackageContents = false;
    bool showInvisible = false;
    bool showExtensions = true;
    bool openFolder = false;

    static FolderMenuOptions from(const AnyCodableMap& data);
};

// At most this many entries of one folder get an item.
inline constexpr std::size_t folderMenuEntryLimit = 400;

// One listed entry: its full path and what the folder test made of it.
struct FolderEntry {
    std::string path;
    FolderItemKind kind = FolderItemKind::document;
};

// The entries of `folder` that `options` lists, by file
// name ignoring case (equal names keep the folder's order). Invisible are
// names starting with "." and the names the folder's ".hidden" file lists.
// A folder that cannot be read has none.
std::vector<FolderEntry> folderEntries(const std::string& folder, const FolderMenuOptions& options);

// The title of an entry's item: its name, without the extension when
// `showExtensions` is off (names starting with "." keep theirs).
std::string folderEntryTitle(const std::string& path, const FolderMenuOptions& options);

}  // namespace qivra::plugins
