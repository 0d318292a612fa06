#include "plugins/files-system/documents/DocumentPlugin.h"

#include <algorithm>
#include <set>
#include <system_error>
#include <utility>

#include "platform/paths/Tilde.h"
#include "platform/text/CaseInsensitive.h"
#include "platform/text/PercentEncoding.h"
#include "platform/text/Trim.h"
#include "plugins/files-system/file-operations/FirstNonEmptyString.h"
#include "plugins/files-system/finder/FinderItems.h"
#include "plugins/input-text-scripts/CommandParameters.h"

namespace qivra::plugins {

namespace fs = std::filesystem;

namespace {

constexpr const char* chooseDocument = "Choose the document to open with Browse…";

std::string applicationText(const AnyCodableMap& data) {
    return firstNonEmptyString(data, {"applicationPath", "appName", "AppName", "AppPath"});
}

bool exists(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::exists(path, error);
}

std::string lastComponent(const std::string& path) {
    return fs::path(platform::standardizedPath(path)).filename().string();
}

// A document the desktop may open: there, no application and no folder.
bool isOpenableDocument(const std::string& path) {
    std::error_code error;
    if (!fs::exists(path, error) || fs::is_directory(path, error)) return false;
    const std::string extension = platform::lowercased(fs::path(path).extension().string());
    return extension != ".app" && extension != ".desktop";
}

}  // namespace

DocumentPlugin::DocumentPlugin(platform::Workspace& workspace, platform::MainQueue& main,
                               platform::ScriptHost& scripts, platform::PopupMenuPresenter* menus,
                               const platform::RecentDocumentsSource* recent,
                               std::filesystem::path home)
    : workspace_(workspace),
      main_(main),
      scripts_(scripts),
      menus_(menus),
      recent_(recent),
      home_(std::move(home)) {
    tracker_.markStarted();
}

std::optional<DocumentPlugin::Command> DocumentPlugin::resolvedCommand(const AnyCodableMap& data) {
    const auto code = firstInteger(data, {"actionType", "Action"});
    if (code && *code != 0) {
        switch (*code) {
            case 1:
                return Command::open;
            case 2:
                return Command::openWith;
            case 3:
                return Command::recentMenu;
            case 4:
            case 5:
                return Command::openSelectionWith;
            default:
                return std::nullopt;
        }
    }
    const auto name = stringParameter(data, "subAction");
    if (name == "openWith") return Command::openWith;
    if (name == "recent") return Command::recentMenu;
    if (name == "openSelection" || name == "selection") return Command::openSelectionWith;
    return Command::open;
}

std::string DocumentPlugin::title(Command command) {
    switch (command) {
        case Command::open:
            return "Open Document";
        case Command::openWith:
            return "Open Document with App";
        case Command::recentMenu:
            return "Open Recent Documents Menu";
        case Command::openSelectionWith:
            break;
    }
    return "Open Selection with App";
}

bool DocumentPlugin::usesDocumentPath(Command command) {
    return command == Command::open || command == Command::openWith;
}

bool DocumentPlugin::usesApplication(Command command) {
    return command == Command::openWith || command == Command::openSelectionWith;
}

std::string DocumentPlugin::expanded(const std::string& path) const {
    std::string result = platform::expandingTilde(path, home_);
    if (!result.empty() && result.front() != '/') result = (home_ / result).string();
    return result;
}

std::string DocumentPlugin::documentPath(const AnyCodableMap& data) const {
    const std::string trimmed = platform::trimmedWhitespace(
        firstString(data, {"documentPath", "DocPath", "path"}).value_or(""));
    return trimmed.empty() ? trimmed : expanded(trimmed);
}

std::optional<std::string> DocumentPlugin::validate(const AnyCodableMap& data) const {
    const auto command = resolvedCommand(data);
    if (!command) {
        const auto code = firstInteger(data, {"actionType", "Action"});
        return "Unknown document command " + std::to_string(code.value_or(0)) +
               ". Choose a command from the menu.";
    }
    if (usesDocumentPath(*command)) {
        const std::string path = documentPath(data);
        if (path.empty()) return chooseDocument;
        if (!exists(path))
            return "The document \"" + path + "\" can't be found. Choose it again with Browse…";
    }
    if (usesApplication(*command)) {
        const std::string application = applicationText(data);
        if (!application.empty() && !workspace_.resolveApplication(application))
            return "The application \"" + application +
                   "\" can't be found. Choose it again with Browse Apps, or leave it blank for "
                   "the default application.";
    }
    return std::nullopt;
}

PluginResult DocumentPlugin::execute(const AnyCodableMap& data, std::stop_token) {
    if (auto message = validate(data)) return PluginResult::failure(*message);
    switch (*resolvedCommand(data)) {
        case Command::open:
            return openDocument(documentPath(data), "");
        case Command::openWith:
            return openDocument(documentPath(data), applicationText(data));
        case Command::recentMenu: {
            return showRecentDocumentsMenu(firstInteger(data, {"order", "Order"}).value_or(0));
        }
        case Command::openSelectionWith:
            break;
    }
    return openSelection(applicationText(data));
}

PluginResult DocumentPlugin::openDocument(const std::string& rawPath,
                                          const std::string& rawApplication) {
    const std::string path = rawPath.empty() ? rawPath : expanded(rawPath);
    if (platform::trimmedWhitespace(path).empty()) return PluginResult::failure(chooseDocument);
    if (!exists(path))
        return PluginResult::failure("The document \"" + path + "\" can't be found.");
    const std::string application = platform::trimmedWhitespace(rawApplication);
    if (application.empty()) {
        const bool opened = main_.callOnMain([&] { return workspace_.openURL(fileURL(path)); });
        if (!opened)
            return PluginResult::failure("Unable to open \"" + lastComponent(path) +
                                         "\". No application is set to open this kind of file. "
                                         "Use Open Document with App to choose one.");
        tracker_.record(path);
        return PluginResult::success();
    }
    const auto bundle = workspace_.resolveApplication(application);
    if (!bundle)
        return PluginResult::failure("The application \"" + application + "\" can't be found.");
    const auto started =
        main_.callOnMain([&] { return workspace_.openApplication(*bundle, {path}); });
    if (!started) {
        const std::string name =
            workspace_.displayName(*bundle).value_or(fs::path(*bundle).stem().string());
        return PluginResult::failure(name + " could not open \"" + lastComponent(path) +
                                     "\": the application could not be started.");
    }
    tracker_.record(path);
    return PluginResult::success();
}

PluginResult DocumentPlugin::openSelection(const std::string& application) {
    const auto outcome = scripts_.run(selectionScript);
    if (outcome.error)
        return PluginResult::failure(
            outcome.error->message.value_or("Could not read the file manager's selection."));
    std::vector<std::string> selected;
    const std::string listing = outcome.text.value_or("");
    std::size_t start = 0;
    while (start < listing.size()) {
        const std::size_t end = std::min(listing.find('\n', start), listing.size());
        std::string line = platform::trimmedWhitespace(listing.substr(start, end - start));
        start = end + 1;
        if (line.empty()) continue;
        if (line.starts_with("file://")) {
            const auto decoded = platform::percentDecoded(line.substr(7));
            if (!decoded || decoded->empty() || decoded->front() != '/') continue;
            line = *decoded;
        } else {
            line = expanded(line);
        }
        if (exists(line)) selected.push_back(line);
    }
    std::vector<std::string> documents;
    std::copy_if(selected.begin(), selected.end(), std::back_inserter(documents),
                 isOpenableDocument);
    if (documents.empty())
        return PluginResult::failure(
            selected.empty()
                ? "No document is selected. Select a file in the file manager, then click Test "
                  "again."
                : "No document is selected. The file manager's selection is a folder or an "
                  "application; select a file and try again.");
    std::size_t opened = 0;
    std::vector<std::string> failures;
    for (const std::string& document : documents) {
        const PluginResult result = openDocument(document, application);
        if (auto failure = result.failureMessage()) {
            failures.push_back(*failure);
        } else {
            ++opened;
        }
    }
    if (opened == 0)
        return PluginResult::failure(failures.empty() ? "Unable to open any document!"
                                                      : failures.front());
    if (failures.empty()) return PluginResult::success();
    std::string report = "Opened " + std::to_string(opened) + " of " +
                         std::to_string(documents.size()) + " selected document(s).\n";
    for (std::size_t i = 0; i < failures.size(); ++i)
        report += (i ? "\n" : "") + failures[i];
    return PluginResult::successWithOutput(report);
}

std::vector<RecentDocumentItem> DocumentPlugin::recentDocumentItems() const {
    std::vector<RecentDocumentItem> items;
    std::set<std::string> listed;
    auto offer = [&](const std::string& path, const std::string& name) {
        const std::string standardized = platform::standardizedPath(path);
        if (standardized.empty() || !isOpenableDocument(standardized) ||
            !listed.insert(standardized).second)
            return;
        items.push_back(
            {name.empty() ? fs::path(standardized).filename().string() : name, standardized});
    };
    for (const std::string& path : tracker_.stored())
        offer(path, "");
    if (recent_)
        for (const auto& document : recent_->recentDocuments())
            offer(document.path, document.name);
    return items;
}

PluginResult DocumentPlugin::showRecentDocumentsMenu(std::int64_t order) {
    auto items = recentDocumentItems();
    if (order == 1 || order == 2)
        std::stable_sort(items.begin(), items.end(),
                         [](const RecentDocumentItem& a, const RecentDocumentItem& b) {
                             return platform::foldedCase(a.name) < platform::foldedCase(b.name);
                         });
    if (!menus_) return PluginResult::success();
    std::vector<platform::PopupMenuItem> entries;
    for (const RecentDocumentItem& item : items) {
        platform::PopupMenuItem entry;
        entry.title = item.name;
        entry.action = [this, path = item.path] { openDocument(path, ""); };
        entries.push_back(std::move(entry));
    }
    if (entries.empty()) {
        platform::PopupMenuItem none;
        none.title = noRecentDocuments;
        none.enabled = false;
        entries.push_back(std::move(none));
    }
    main_.runOnMainAndWait([&] { menus_->show(entries); });
    return PluginResult::success();
}

}  // namespace qivra::plugins
