#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/AnyCodable.h"

namespace qivra::plugins {

// What the file-manager commands make of an item.
enum class FolderItemKind { folder = 0, application = 1, document = 2 };

// The folder test, symbolic links resolved: a name ending in ".app" (any
// case) is an application whether it exists or not; a directory that is
// not a package is a folder; everything else, a missing item included, is
// a document.
FolderItemKind folderItemKind(const std::string& path);

// Whether `path` is a directory the file manager shows as one item (an
// application bundle).
bool isFilePackage(const std::string& path);

// The path of a "file:" URL (host empty or "localhost"), percent-decoded,
// without a trailing "/" unless it is the root; nothing for another text.
std::optional<std::string> fileURLPath(std::string_view url);

// One line of a file-manager script's output as a path: trimmed, a
// "file:" URL read as its path, a leading "~" expanded; nothing when empty
// or an unreadable URL.
std::optional<std::string> normalizedFinderPath(std::string_view piece,
                                                const std::filesystem::path& home);

// The existing paths among the lines of a script's output, in order.
std::vector<std::string> finderPathList(std::string_view text, const std::filesystem::path& home);

// How a "url" parameter is read for a folder path.
enum class FolderURLs { fileURLsToo, pathsOnly };

// The folder path of a command: the first of "path", "folderPath", "Path"
// holding a string (even empty), else the "url" parameter when it starts
// with "/" or "~" (or, with `fileURLsToo`, is a "file:" URL); trimmed, a
// leading "~" expanded.
std::string targetFolderPath(const AnyCodableMap& data, const std::filesystem::path& home,
                             FolderURLs urls);

// The command code of the folder commands: "actionType", then "Action"
// (1 lets the folder decide, 0 passes on to the name, any other code is
// the answer); then a "subAction" among `selectionNames` gives 2; then 1
// when `folder` is not empty, else 2 for a selection name, else 1.
std::int64_t folderCommandCode(const AnyCodableMap& data, const std::string& folder,
                               std::initializer_list<std::string_view> selectionNames);

// `path` as a "file://" URL, percent-encoded.
std::string fileURL(const std::string& path);

}  // namespace qivra::plugins
