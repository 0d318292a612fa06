#include "plugins/files-system/finder/FinderItems.h"

#include <algorithm>
#include <system_error>

#include "platform/paths/Tilde.h"
#include "platform/text/CaseInsensitive.h"
#include "platform/text/PercentEncoding.h"
#include "platform/text/Trim.h"
#include "plugins/input-text-scripts/CommandParameters.h"

namespace qivra::plugins {

namespace fs = std::filesystem;

namespace {

bool hasApplicationExtension(const fs::path& path) {
    return platform::lowercased(path.extension().string()) == ".app";
}

fs::path resolved(const std::string& path) {
    std::error_code error;
    fs::path result = fs::weakly_canonical(path, error);
    return error ? fs::path(path) : result;
}

}  // namespace

bool isFilePackage(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error) && hasApplicationExtension(path);
}

FolderItemKind folderItemKind(const std::string& path) {
    const fs::path real = resolved(path);
    if (hasApplicationExtension(real)) return FolderItemKind::application;
    std::error_code error;
    if (fs::is_directory(real, error) && !isFilePackage(real.string()))
        return FolderItemKind::folder;
    return FolderItemKind::document;
}

std::optional<std::string> fileURLPath(std::string_view url) {
    if (url.size() < 5 || !platform::equalsIgnoringCase(url.substr(0, 5), "file:"))
        return std::nullopt;
    std::string_view rest = url.substr(5);
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        const std::string_view host = rest.substr(0, slash);
        if (!host.empty() && !platform::equalsIgnoringCase(host, "localhost")) return std::nullopt;
        if (slash == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(slash);
    }
    if (!rest.starts_with("/")) return std::nullopt;
    auto path = platform::percentDecoded(rest);
    if (!path || path->find('\0') != std::string::npos) return std::nullopt;
    while (path->size() > 1 && path->back() == '/')
        path->pop_back();
    return path;
}

std::optional<std::string> normalizedFinderPath(std::string_view piece, const fs::path& home) {
    const std::string trimmed = platform::trimmedWhitespace(piece);
    if (trimmed.empty()) return std::nullopt;
    if (trimmed.size() >= 5 && platform::equalsIgnoringCase(trimmed.substr(0, 5), "file:"))
        return fileURLPath(trimmed);
    return platform::expandingTilde(trimmed, home);
}

std::vector<std::string> finderPathList(std::string_view text, const fs::path& home) {
    std::vector<std::string> paths;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find_first_of("\n\r", start), text.size());
        if (const auto path = normalizedFinderPath(text.substr(start, end - start), home)) {
            std::error_code error;
            if (fs::exists(*path, error)) paths.push_back(*path);
        }
        start = end + 1;
    }
    return paths;
}

std::string targetFolderPath(const AnyCodableMap& data, const fs::path& home, FolderURLs urls) {
    std::string path;
    if (const auto given = firstString(data, {"path", "folderPath", "Path"})) {
        path = *given;
    } else if (const auto url = stringParameter(data, "url")) {
        if (url->starts_with("/") || url->starts_with("~"))
            path = *url;
        else if (urls == FolderURLs::fileURLsToo && url->starts_with("file:"))
            path = fileURLPath(*url).value_or("");
    }
    return platform::expandingTilde(platform::trimmedWhitespace(path), home);
}

std::int64_t folderCommandCode(const AnyCodableMap& data, const std::string& folder,
                               std::initializer_list<std::string_view> selectionNames) {
    const auto subAction = stringParameter(data, "subAction");
    const bool selectionName = subAction && std::find(selectionNames.begin(), selectionNames.end(),
                                                      *subAction) != selectionNames.end();
    for (const std::string_view key : {"actionType", "Action"}) {
        const auto code = firstInteger(data, {key});
        if (!code) continue;
        if (*code != 0 && *code != 1) return *code;
        if (*code == 1) return folder.empty() && selectionName ? 2 : 1;
        break;
    }
    if (selectionName) return 2;
    return 1;
}

std::string fileURL(const std::string& path) {
    return "file://" + platform::percentEncoded(path, platform::urlPathAllowed);
}

}  // namespace qivra::plugins
