#include "platform/linux/DesktopApplicationCatalog.h"

#include <algorithm>

#include "platform/linux/DesktopEntries.h"
#include "platform/linux/DesktopEntryCatalog.h"
#include "platform/text/CaseInsensitive.h"

namespace qivra::platform {

namespace fs = std::filesystem;

namespace {

// The user's message language, its base language, then "C".
std::vector<std::string> helpLanguages(const Environment& environment) {
    std::string language;
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (auto value = environment(variable)) {
            language = value->substr(0, value->find(':'));
            if (!language.empty()) break;
        }
    }
    language = language.substr(0, language.find_first_of(".@"));
    std::vector<std::string> languages;
    if (!language.empty() && language != "C" && language != "POSIX") {
        languages.push_back(language);
        const auto base = language.substr(0, language.find('_'));
        if (base != language) languages.push_back(base);
    }
    languages.push_back("C");
    return languages;
}

// A help id is one plain folder name.
bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

std::vector<std::string> helpIDs(const DesktopEntry& entry, const std::string& program) {
    std::vector<std::string> ids;
    const auto add = [&ids](std::string id) {
        if (isPlainName(id) && std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(std::move(id));
    };
    // X-GNOME-DocPath names the book first ("gedit/gedit.xml").
    add(entry.docPath.substr(0, entry.docPath.find('/')));
    add(entry.id);
    add(lowercased(entry.id.substr(entry.id.rfind('.') + 1)));
    add(program);
    return ids;
}

}  // namespace

DesktopApplicationCatalog::DesktopApplicationCatalog(Environment environment)
    : environment_(std::move(environment)),
      entries_(std::make_unique<DesktopEntryCatalog>(environment_)) {}

DesktopApplicationCatalog::~DesktopApplicationCatalog() = default;

std::vector<InstalledApplication> DesktopApplicationCatalog::installedApplications() const {
    std::vector<fs::path> dataFolders;
    for (const auto& folder : applicationFolders(environment_))
        dataFolders.push_back(folder.parent_path());
    const auto languages = helpLanguages(environment_);
    std::vector<InstalledApplication> applications;
    for (const auto& entry : *entries_->entries()) {
        if (!entry.shown) continue;
        InstalledApplication application{entry.id,   entry.file,
                                         entry.name, fs::path(entry.executable).filename().string(),
                                         {},         entry.icon};
        const auto ids = helpIDs(entry, application.program);
        for (const auto& language : languages)
            for (const auto& folder : dataFolders)
                for (const auto& id : ids)
                    application.helpFolders.push_back(folder / "help" / language / id);
        if (isPlainName(application.program))
            application.helpFolders.push_back(fs::path("/usr/share/doc") / application.program);
        applications.push_back(std::move(application));
    }
    return applications;
}

}  // namespace qivra::platform
