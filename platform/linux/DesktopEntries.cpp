#include "platform/linux/DesktopEntries.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/paths/AppPaths.h"
#include "platform/text/CaseInsensitive.h"
#include "platform/text/Trim.h"

namespace qivra::platform {

namespace fs = std::filesystem;

std::vector<fs::path> applicationFolders(const Environment& environment) {
    std::vector<fs::path> folders;
    const auto dataHome = environment("XDG_DATA_HOME");
    folders.push_back(dataHome && fs::path(*dataHome).is_absolute()
                          ? fs::path(*dataHome) / "applications"
                          : AppPaths::homeFolder(environment) / ".local/share/applications");
    std::stringstream dirs(environment("XDG_DATA_DIRS").value_or("/usr/local/share:/usr/share"));
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (fs::path(dir).is_absolute()) folders.push_back(fs::path(dir) / "applications");
    return folders;
}

namespace {

std::optional<DesktopEntry> readEntry(const fs::path& file, std::string id) {
    std::ifstream in(file);
    DesktopEntry entry{std::move(id), file, {}, {}, {}, {}};
    bool inMainGroup = false, hidden = false, isApplication = false;
    for (std::string line; std::getline(in, line);) {
        line = trimmedWhitespace(line);
        if (line.starts_with('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        const auto equals = line.find('=');
        if (!inMainGroup || equals == std::string::npos) continue;
        const std::string key = trimmedWhitespace(line.substr(0, equals));
        const std::string value = trimmedWhitespace(line.substr(equals + 1));
        if (key == "Name") entry.name = value;
        if (key == "Exec") entry.exec = value;
        if (key == "StartupWMClass") entry.startupWMClass = value;
        if (key == "X-GNOME-DocPath") entry.docPath = value;
        if (key == "Type") isApplication = value == "Application";
        if (key == "Hidden") hidden = value == "true";
    }
    if (!isApplication || hidden || entry.name.empty()) return std::nullopt;
    return entry;
}

}  // namespace

std::string executableOf(const std::string& exec) {
    std::string first = exec.substr(0, exec.find(' '));
    if (first.size() >= 2 && first.front() == '"' && first.back() == '"')
        first = first.substr(1, first.size() - 2);
    return fs::path(first).filename().string();
}

std::vector<DesktopEntry> installedDesktopEntries(const Environment& environment) {
    std::vector<DesktopEntry> entries;
    std::set<std::string> seen;
    for (const auto& folder : applicationFolders(environment)) {
        std::error_code error;
        for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            if (it->path().extension() != ".desktop") continue;
            // Entries in subfolders get ids with "-" for each separator.
            std::string id = it->path().lexically_relative(folder).replace_extension().string();
            std::replace(id.begin(), id.end(), '/', '-');
            if (!seen.insert(id).second) continue;
            if (auto entry = readEntry(it->path(), id)) entries.push_back(std::move(*entry));
        }
    }
    return entries;
}

const DesktopEntry* desktopEntryFor(const std::vector<DesktopEntry>& entries,
                                    const std::string& windowClass,
                                    const std::string& executableName) {
    if (!windowClass.empty()) {
        for (const auto& entry : entries)
            if (!entry.startupWMClass.empty() &&
                equalsIgnoringCase(entry.startupWMClass, windowClass))
                return &entry;
        for (const auto& entry : entries)
            if (equalsIgnoringCase(entry.id, windowClass)) return &entry;
    }
    if (!executableName.empty())
        for (const auto& entry : entries)
            if (executableOf(entry.exec) == executableName) return &entry;
    return nullptr;
}

}  // namespace qivra::platform
