#include "platform/linux/UrlHandlers.h"

#include <QMimeDatabase>
#include <QMimeType>
#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/linux/DesktopEntries.h"
#include "platform/paths/AppPaths.h"

namespace qivra::platform {

namespace fs = std::filesystem;

namespace {

// The desktop ids that `key` lists in `section` of the key file at `file`.
std::vector<std::string> listedIds(const fs::path& file, const std::string& section,
                                   const std::string& key) {
    std::ifstream in(file);
    std::vector<std::string> ids;
    bool inSection = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with('[')) {
            inSection = line == "[" + section + "]";
            continue;
        }
        if (!inSection || !line.starts_with(key + "=")) continue;
        std::stringstream values(line.substr(key.size() + 1));
        for (std::string id; std::getline(values, id, ';');)
            if (!id.empty()) ids.push_back(id);
    }
    return ids;
}

// Whether the entry `id` ("x.desktop") lies in one of the application folders.
bool installed(const std::string& id, const std::vector<fs::path>& folders) {
    if (id.size() <= std::string_view(".desktop").size() || !id.ends_with(".desktop")) return false;
    if (id.find('/') != std::string::npos) return false;
    for (const auto& folder : folders) {
        std::error_code error;
        if (fs::is_regular_file(folder / id, error)) return true;
    }
    return false;
}

std::vector<fs::path> mimeappsFiles(const Environment& environment,
                                    const std::vector<fs::path>& applicationFolders) {
    std::vector<fs::path> files;
    const auto configHome = environment("XDG_CONFIG_HOME");
    files.push_back((configHome && fs::path(*configHome).is_absolute()
                         ? fs::path(*configHome)
                         : AppPaths::homeFolder(environment) / ".config") /
                    "mimeapps.list");
    std::stringstream dirs(environment("XDG_CONFIG_DIRS").value_or("/etc/xdg"));
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (fs::path(dir).is_absolute()) files.push_back(fs::path(dir) / "mimeapps.list");
    for (const auto& folder : applicationFolders)
        files.push_back(folder / "mimeapps.list");
    return files;
}

}  // namespace

std::optional<std::string> urlHandlerFor(const std::string& scheme,
                                         const Environment& environment) {
    if (scheme.empty()) return std::nullopt;
    return mimeTypeHandlerFor("x-scheme-handler/" + scheme, environment);
}

std::optional<std::string> mimeTypeHandlerFor(const std::string& type,
                                              const Environment& environment) {
    if (type.empty()) return std::nullopt;
    const auto folders = applicationFolders(environment);
    for (const auto& file : mimeappsFiles(environment, folders))
        for (const auto& id : listedIds(file, "Default Applications", type))
            if (installed(id, folders)) return id.substr(0, id.size() - 8);
    for (const auto& folder : folders)
        for (const auto& id : listedIds(folder / "mimeinfo.cache", "MIME Cache", type))
            if (installed(id, folders)) return id.substr(0, id.size() - 8);
    return std::nullopt;
}

std::vector<std::string> documentHandlersFor(const std::string& path,
                                             const Environment& environment) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QString::fromStdString(path));
    QStringList types{type.name()};
    types += type.allAncestors();
    std::vector<std::string> ids;
    for (const QString& candidate : types)
        if (auto id = mimeTypeHandlerFor(candidate.toStdString(), environment);
            id && std::find(ids.begin(), ids.end(), *id) == ids.end())
            ids.push_back(std::move(*id));
    return ids;
}

}  // namespace qivra::platform
