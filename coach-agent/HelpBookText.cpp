#include "coach-agent/HelpBookText.h"

#include <algorithm>
#include <array>
#include <memory>

#include <unicode/coll.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "platform/files/BoundedRead.h"
#include "platform/text/CaseInsensitive.h"
#include "platform/text/Graphemes.h"
#include "platform/text/Trim.h"
#include "platform/text/Utf8.h"

namespace qivra {

namespace fs = std::filesystem;

namespace {

// The extensions read: HTML, Markdown, text, and Mallard pages.
constexpr std::array<std::string_view, 6> helpExtensions{"html",     "htm", "md",
                                                         "markdown", "txt", "page"};
// A single page larger than this is passed over.
constexpr std::size_t maximumPageBytes = 8 * 1024 * 1024;

std::string lowerExtension(const fs::path& file) {
    const auto extension = file.extension().string();
    return platform::lowercased(extension.empty() ? extension : extension.substr(1));
}

bool isHelpFile(const fs::path& file) {
    const auto extension = lowerExtension(file);
    return std::find(helpExtensions.begin(), helpExtensions.end(), extension) !=
           helpExtensions.end();
}

bool isMarkup(const fs::path& file) {
    const auto extension = lowerExtension(file);
    return extension.starts_with("htm") || extension == "page";
}

// Walks `folder` (hidden entries skipped, symlinked folders not entered),
// collecting help files until `files` holds the maximum.
void collect(const fs::path& folder, std::vector<fs::path>& files) {
    std::error_code error;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied,
                                        error);
    for (const fs::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
        const auto name = it->path().filename().string();
        if (name.starts_with('.')) {
            if (it->is_directory(error)) it.disable_recursion_pending();
            continue;
        }
        if (!isHelpFile(it->path())) continue;
        files.push_back(it->path());
        if (files.size() >= HelpBookText::maximumFiles) return;
    }
}

const icu::Collator* naturalCollator() {
    static const std::unique_ptr<icu::Collator> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> made(icu::Collator::createInstance(status));
        if (U_FAILURE(status)) return std::unique_ptr<icu::Collator>();
        made->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
        made->setStrength(icu::Collator::SECONDARY);
        return made;
    }();
    return collator.get();
}

}  // namespace

bool HelpBookText::helpFileBefore(const fs::path& a, const fs::path& b) {
    const auto nameA = a.filename().string();
    const auto nameB = b.filename().string();
    const bool indexA = platform::lowercased(nameA).starts_with("index");
    const bool indexB = platform::lowercased(nameB).starts_with("index");
    if (indexA != indexB) return indexA;
    const auto* collator = naturalCollator();
    if (!collator) return nameA < nameB;
    UErrorCode status = U_ZERO_ERROR;
    const auto order = collator->compareUTF8(nameA, nameB, status);
    return U_SUCCESS(status) && order == UCOL_LESS;
}

std::string HelpBookText::strippedMarkup(std::string_view page) {
    // Tags to blanks: "<" through the next ">" with at least one byte between.
    std::string untagged;
    untagged.reserve(page.size());
    for (std::size_t i = 0; i < page.size();) {
        if (page[i] == '<' && i + 1 < page.size() && page[i + 1] != '>') {
            const auto close = page.find('>', i + 1);
            if (close != std::string_view::npos) {
                untagged += ' ';
                i = close + 1;
                continue;
            }
        }
        untagged += page[i++];
    }
    // Runs of white space to one blank.
    std::string out;
    out.reserve(untagged.size());
    bool inSpace = false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(untagged.data());
    const auto length = static_cast<int32_t>(untagged.size());
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c >= 0 && u_isUWhiteSpace(c)) {
            if (!inSpace) out += ' ';
            inSpace = true;
            continue;
        }
        inSpace = false;
        out.append(untagged, static_cast<std::size_t>(start), static_cast<std::size_t>(i - start));
    }
    return platform::trimmedWhitespace(out);
}

std::optional<std::string> HelpBookText::extract(const std::vector<fs::path>& folders) {
    std::vector<fs::path> seen;
    std::vector<fs::path> files;
    for (const auto& folder : folders) {
        if (files.size() >= maximumFiles) break;
        std::error_code error;
        const auto canonical = fs::canonical(folder, error);
        if (error || !fs::is_directory(canonical, error)) continue;
        if (std::find(seen.begin(), seen.end(), canonical) != seen.end()) continue;
        seen.push_back(canonical);
        collect(folder, files);
    }
    std::stable_sort(files.begin(), files.end(), helpFileBefore);

    std::vector<std::string> texts;
    std::size_t total = 0;
    for (const auto& file : files) {
        const auto read = platform::readFileUpTo(file, maximumPageBytes);
        if (!read.ok() || read.bytes.empty() || !platform::isValidUtf8(read.bytes)) continue;
        auto text =
            isMarkup(file) ? strippedMarkup(read.bytes) : platform::trimmedWhitespace(read.bytes);
        if (text.empty()) continue;
        total += platform::graphemeCount(text);
        texts.push_back(std::move(text));
        if (total >= maximumCharacters) break;
    }
    std::string joined;
    for (const auto& text : texts) {
        if (!joined.empty()) joined += "\n\n";
        joined += text;
    }
    joined = platform::trimmedWhitespace(joined);
    if (joined.empty()) return std::nullopt;
    return platform::graphemePrefix(joined, maximumCharacters);
}

}  // namespace qivra
