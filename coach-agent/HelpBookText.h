#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qivra {

// An application's help book as one plain text. Runs synchronously on the
// caller's thread; unreadable folders and files are passed over.
struct HelpBookText {
    static constexpr std::size_t maximumFiles = 40;
    static constexpr std::size_t maximumCharacters = 80'000;

    // The text of the help files under `folders` (in that order, a folder
    // reached twice read once): at most 40 files, index pages first, then in
    // natural order; nothing when no file gives text.
    static std::optional<std::string> extract(const std::vector<std::filesystem::path>& folders);

    // A page's words on one line: tags (HTML, or Mallard's XML) become
    // blanks, runs of white space one blank; entities stay as written.
    static std::string strippedMarkup(std::string_view page);
    // Whether `a` sorts before `b`: names beginning "index" first, then the
    // natural order (case ignored, digits as numbers).
    static bool helpFileBefore(const std::filesystem::path& a, const std::filesystem::path& b);
};

}  // namespace qivra
