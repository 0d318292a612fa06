#include "plugins/files-system/settings-panes/PreferencePlugin.h"

#include <algorithm>
#include <set>
#include <system_error>
#include <utility>

#include "platform/paths/Tilde.h"
#include "platform/text/CaseInsensitive.h"
#include "platform/text/Trim.h"
#include "plugins/files-system/file-operations/FirstNonEmptyString.h"
#include "plugins/files-system/finder/FinderItems.h"
#include "plugins/input-text-scripts/CommandParameters.h"

namespace qivra::plugins {

namespace fs = std::filesystem;

namespace {

constexpr const char* choosePane = "Choose a settings pane.";
constexpr const char* unknownCommand =
    "Unknown settings command. Choose Open pane, Show menu, or a third-party pane.";

bool exists(const std::string& path) {
    std::error_code error;
    return fs::exists(path, error);
}

bool isPaneFileName(const fs::path& name) {
    return platform::lowercased(name.extension().string()) == ".prefpane";
}

// Whether the text reads as an address at all: no blanks or control
// characters, and something after the scheme's colon.
bool isAddress(const std::string& text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    return std::none_of(text.begin(), text.end(),
                        [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

}  // namespace

PreferencePlugin::PreferencePlugin(platform::MainQueue& main, platform::SettingsOpener& settings,
                                   platform::Workspace& workspace,
                                   platform::PopupMenuPresenter* menus, std::filesystem::path home)
    : main_(main),
      settings_(settings),
      workspace_(workspace),
      menus_(menus),
      home_(std::move(home)) {}

std::int64_t PreferencePlugin::commandCode(const AnyCodableMap& data) {
    if (const auto name = stringParameter(data, "subAction")) {
        for (const char* value : {"openPane", "open", "pane", "openSettingsPane"})
            if (*name == value) return 1;
        for (const char* value : {"menu", "settingsMenu", "showMenu", "showSettingsMenu"})
            if (*name == value) return 2;
        for (const char* value :
             {"thirdParty", "prefApp", "prefPane", "openPrefApp", "openThirdParty"})
            if (*name == value) return 3;
    }
    return commandNumber(data);
}

std::string PreferencePlugin::paneName(const AnyCodableMap& data) const {
    return platform::trimmedWhitespace(firstNonEmptyString(data, {"paneName", "pane", "Name"}));
}

std::string PreferencePlugin::panePath(const AnyCodableMap& data) const {
    return platform::expandingTilde(
        platform::trimmedWhitespace(firstNonEmptyString(data, {"panePath", "path"})), home_);
}

std::vector<fs::path> PreferencePlugin::paneFolders() const {
    return {home_ / "Library/PreferencePanes", "/Library/PreferencePanes",
            "/System/Library/PreferencePanes"};
}

std::optional<std::string> PreferencePlugin::paneFile(const std::string& name) const {
    fs::path file = fs::path(name).filename();
    if (file.empty()) return std::nullopt;
    if (!isPaneFileName(file)) file += ".prefPane";
    for (const fs::path& folder : paneFolders()) {
        if (exists((folder / file).string())) return (folder / file).string();
        std::error_code error;
        for (fs::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error))
            if (platform::equalsIgnoringCase(it->path().filename().string(), file.string()))
                return it->path().string();
    }
    return std::nullopt;
}

std::vector<ThirdPartyPane> PreferencePlugin::installedPanes() const {
    std::vector<ThirdPartyPane> panes;
    std::set<std::string> seen;
    const auto folders = paneFolders();
    for (std::size_t index = 0; index < 2; ++index) {
        std::error_code error;
        for (fs::directory_iterator it(folders[index], error), end; !error && it != end;
             it.increment(error)) {
            if (!isPaneFileName(it->path().filename())) continue;
            if (!seen.insert(platform::lowercased(it->path().string())).second) continue;
            panes.push_back({it->path().stem().string(), it->path().string()});
        }
    }
    std::stable_sort(panes.begin(), panes.end(), [](const auto& a, const auto& b) {
        return platform::foldedCase(a.name) < platform::foldedCase(b.name);
    });
    return panes;
}

std::optional<std::string> PreferencePlugin::validate(const AnyCodableMap& data) const {
    switch (commandCode(data)) {
        case 1: {
            const std::string name = paneName(data);
            if (name.empty()) return choosePane;
            if (!paneURL(name) && !paneFile(name)) return "Unknown settings pane: " + name;
            return std::nullopt;
        }
        case 2:
            return std::nullopt;
        case 3: {
            const std::string path = panePath(data);
            if (!path.empty() && !exists(path))
                return "The preference pane “" + path +
                       "” can't be found. Choose it again with Browse…";
            return std::nullopt;
        }
        default:
            return unknownCommand;
    }
}

PluginResult PreferencePlugin::execute(const AnyCodableMap& data, std::stop_token) {
    if (auto problem = validate(data)) return PluginResult::failure(*problem);
    const auto code = commandCode(data);
    const std::string name = paneName(data);
    const std::string path = panePath(data);
    return main_.callOnMain([&] {
        if (code == 1) return openPaneByName(name);
        if (code == 2) return showMenu();
        if (path.empty()) return openSettingsApplication();
        return openPaneFile(path);
    });
}

PluginResult PreferencePlugin::openURL(const std::string& url) {
    if (!isAddress(url)) return PluginResult::failure("Invalid settings URL: " + url);
    if (auto refusal = settings_.openSettingsURL(url)) return PluginResult::failure(*refusal);
    return PluginResult::success();
}

PluginResult PreferencePlugin::openPaneFile(const std::string& rawPath) {
    const std::string path = platform::expandingTilde(rawPath, home_);
    if (!exists(path))
        return PluginResult::failure("The preference pane \"" + path + "\" can't be found.");
    const fs::path file(path);
    if (!workspace_.openURL(fileURL(path)))
        return PluginResult::failure("Could not open \"" + file.filename().string() + "\".");
    return PluginResult::successWithOutput("Opened " + file.stem().string() + ".");
}

std::optional<std::string> PreferencePlugin::paneURL(const std::string& name) const {
    if (auto url = settingsURL(name)) return url;
    // The titles this desktop's settings program gives its pages.
    const std::string wanted = normalizedPaneName(name);
    for (const platform::SettingsPage& page : settings_.pages())
        if (normalizedPaneName(page.title) == wanted)
            return platform::SettingsOpener::settingsScheme + page.identifier;
    return std::nullopt;
}

std::string PreferencePlugin::settingsProgram() const {
    return settings_.settingsProgram().value_or("the desktop's settings");
}

PluginResult PreferencePlugin::openPaneByName(const std::string& name) {
    if (name.empty()) return PluginResult::failure(choosePane);
    if (const auto url = paneURL(name)) {
        PluginResult opened = openURL(*url);
        if (opened.failureMessage()) return opened;
        // Named as the settings program names the page it showed.
        std::string title = name;
        const std::string_view scheme = platform::SettingsOpener::settingsScheme;
        if (url->starts_with(scheme)) {
            const std::string identifier =
                url->substr(scheme.size(), url->find('?') - scheme.size());
            for (const platform::SettingsPage& page : settings_.pages())
                if (page.identifier == identifier) title = page.title;
        }
        return PluginResult::successWithOutput("Opened " + title + " in " + settingsProgram() +
                                               ".");
    }
    if (const auto file = paneFile(name)) return openPaneFile(*file);
    return PluginResult::failure("Unknown settings pane: " + name);
}

PluginResult PreferencePlugin::openSettingsApplication() {
    PluginResult opened = openURL(platform::SettingsOpener::settingsScheme);
    if (opened.failureMessage()) return opened;
    return PluginResult::successWithOutput("Opened " + settingsProgram() + ".");
}

PluginResult PreferencePlugin::showMenu() {
    if (menus_ == nullptr) return PluginResult::failure("Menus cannot be shown here.");
    // The pages this desktop can open, each title once (several panes may
    // share one page).
    std::vector<platform::SettingsPage> pages = settings_.pages();
    std::stable_sort(pages.begin(), pages.end(), [](const auto& a, const auto& b) {
        return platform::foldedCase(a.title) < platform::foldedCase(b.title);
    });
    std::vector<platform::PopupMenuItem> items;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0 && pages[i].title == pages[i - 1].title) continue;
        platform::PopupMenuItem item;
        item.title = pages[i].title;
        item.action = [this, identifier = pages[i].identifier] { openPaneByName(identifier); };
        items.push_back(std::move(item));
    }
    const auto installed = installedPanes();
    if (!installed.empty()) items.push_back(platform::PopupMenuItem::separatorItem());
    for (const ThirdPartyPane& pane : installed) {
        platform::PopupMenuItem item;
        item.title = pane.name;
        item.icon = "preferences-system";
        item.action = [this, path = pane.path] { openPaneFile(path); };
        items.push_back(std::move(item));
    }
    menus_->show(items);
    return PluginResult::successWithOutput(
        "Showed the " + settings_.settingsProgram().value_or("settings") + " menu.");
}

}  // namespace qivra::plugins
