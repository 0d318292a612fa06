#include "plugins/files-system/finder/FolderPlugin.h"

#include <system_error>
#include <utility>

#include "platform/script/FinderScripts.h"
#include "platform/text/CaseInsensitive.h"
#include "plugins/files-system/finder/FileManagerWindows.h"
#include "plugins/files-system/finder/FinderItems.h"
#include "plugins/input-text-scripts/CommandParameters.h"

namespace qivra::plugins {

namespace fs = std::filesystem;

namespace {

constexpr const char* updateTitle = "Update menu";

bool exists(const std::string& path) {
    std::error_code error;
    return fs::exists(path, error);
}

std::optional<std::string> folderProblem(const std::string& path) {
    if (path.empty()) return "Choose the folder to show with Browse…";
    std::error_code error;
    if (fs::is_directory(path, error)) return std::nullopt;
    if (exists(path))
        return "\"" + path + "\" is a file, not a folder. Choose a folder with Browse…";
    return "The folder \"" + path + "\" can't be found. Choose it again with Browse…";
}

std::string iconFor(FolderItemKind kind) {
    switch (kind) {
        case FolderItemKind::folder:
            return "folder";
        case FolderItemKind::application:
            return "application-x-executable";
        case FolderItemKind::document:
            break;
    }
    return "text-x-generic";
}

bool isFolderAutomationDenied(const std::string& message) {
    const std::string lower = platform::lowercased(message);
    for (const char* word :
         {"not authorized", "not allowed", "osstatus", "-1743", "erraeeventnotpermitted"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

// The first candidate that is a folder (or a package, when allowed), else
// the folder holding one.
std::optional<std::string> pickFolder(const std::vector<std::string>& candidates,
                                      bool allowPackages) {
    for (const std::string& candidate : candidates) {
        if (exists(candidate)) {
            if (folderItemKind(candidate) == FolderItemKind::folder) return candidate;
            if (allowPackages && isFilePackage(candidate)) return candidate;
        }
        const std::string parent = fs::path(candidate).parent_path().string();
        if (!parent.empty() && exists(parent) && folderItemKind(parent) == FolderItemKind::folder)
            return parent;
    }
    return std::nullopt;
}

}  // namespace

FolderPlugin::FolderPlugin(platform::MainQueue& main, platform::ScriptHost& scripts,
                           platform::FileManager* fileManager, platform::Workspace& workspace,
                           platform::Accessibility& accessibility,
                           platform::PopupMenuPresenter* menus, std::filesystem::path home)
    : main_(main),
      scripts_(scripts),
      fileManager_(fileManager),
      workspace_(workspace),
      accessibility_(accessibility),
      menus_(menus),
      home_(std::move(home)) {}

std::string FolderPlugin::title(Command command) {
    return command == Command::hierarchy ? "Show Folder Hierarchy Menu"
                                         : "Show Selection Hierarchy Menu";
}

std::string FolderPlugin::targetFolderPath(const AnyCodableMap& data) const {
    // Legacy file references ("FSRef") have no meaning here and are ignored.
    return plugins::targetFolderPath(data, home_, FolderURLs::pathsOnly);
}

std::int64_t FolderPlugin::commandCode(const AnyCodableMap& data) const {
    return folderCommandCode(data, targetFolderPath(data), {"selectionHierarchy", "selection"});
}

std::optional<FolderPlugin::Command> FolderPlugin::resolvedCommand(
    const AnyCodableMap& data) const {
    const auto code = commandCode(data);
    if (code == 1) return Command::hierarchy;
    if (code == 2) return Command::selection;
    return std::nullopt;
}

std::optional<std::string> FolderPlugin::validate(const AnyCodableMap& data) const {
    const auto code = commandCode(data);
    if (code == 2) return std::nullopt;
    if (code != 1)
        return "Unknown folder command " + std::to_string(code) +
               ". Choose a command from the menu.";
    return folderProblem(targetFolderPath(data));
}

PluginResult FolderPlugin::execute(const AnyCodableMap& data, std::stop_token) {
    if (auto problem = validate(data)) return PluginResult::failure(*problem);
    if (menus_ == nullptr) return PluginResult::failure("Menus cannot be shown here.");
    const FolderMenuOptions options = FolderMenuOptions::from(data);
    if (resolvedCommand(data) == Command::hierarchy) {
        const std::string folder = targetFolderPath(data);
        main_.callOnMain([&] { showMenu(folder, options, true); });
        return PluginResult::success();
    }
    const FinderFolder found = finderFolder(options.showPackageContents);
    if (!found.folder) return PluginResult::failure(found.failure);
    main_.callOnMain([&] { showMenu(*found.folder, options, false); });
    return PluginResult::success();
}

FolderPlugin::FinderFolder FolderPlugin::finderFolder(bool allowPackages) {
    const auto outcome =
        main_.callOnMain([&] { return scripts_.run(platform::finderFolderScript); });
    auto candidates = finderPathList(outcome.text.value_or(""), home_);
    std::optional<std::string> failure;
    if (candidates.empty() && outcome.error)
        failure = outcome.error->message.value_or("Could not read the file manager's folder.");
    if (auto folder = pickFolder(candidates, allowPackages)) return {std::move(folder), {}};
    // A file manager that takes no script may still show its folder and
    // selection to assistive technologies.
    if (fileManager_ != nullptr) {
        for (std::string& path :
             fileManagerAccessibilityCandidates(accessibility_, workspace_, *fileManager_, home_))
            candidates.push_back(std::move(path));
        if (auto folder = pickFolder(candidates, allowPackages)) return {std::move(folder), {}};
    }
    if (failure && isFolderAutomationDenied(*failure))
        return {std::nullopt,
                "The file manager refused to tell Qivra Pro its folder. Open a file manager "
                "window (or select a folder) and run this again."};
    return {std::nullopt,
            "No folder is selected. Open a file manager window (or select a folder) and try "
            "again."};
}

void FolderPlugin::showMenu(const std::string& folder, const FolderMenuOptions& options,
                            bool canUpdate) {
    // "Update menu" closes the menu; it then opens again with the folder read anew.
    bool updateRequested = true;
    while (updateRequested) {
        updateRequested = false;
        menus_->show(menuItems(folder, options.depth, canUpdate, options, &updateRequested));
    }
}

std::vector<platform::PopupMenuItem> FolderPlugin::menuItems(const std::string& folder,
                                                             std::int64_t remainingDepth,
                                                             bool canUpdate,
                                                             const FolderMenuOptions& options,
                                                             bool* updateRequested) {
    std::vector<platform::PopupMenuItem> items;
    platform::PopupMenuItem show;
    show.title = "Show in File Manager";
    show.action = [this, folder] { openItem(folder, true); };
    items.push_back(std::move(show));
    if (canUpdate) {
        platform::PopupMenuItem update;
        update.title = updateTitle;
        update.action = [updateRequested] { *updateRequested = true; };
        items.push_back(std::move(update));
    }
    items.push_back(platform::PopupMenuItem::separatorItem());
    const auto entries = folderEntries(folder, options);
    if (entries.empty()) {
        platform::PopupMenuItem empty;
        empty.title = "(empty)";
        empty.enabled = false;
        items.push_back(std::move(empty));
        return items;
    }
    const std::size_t count = std::min(entries.size(), folderMenuEntryLimit);
    for (std::size_t index = 0; index < count; ++index) {
        const std::string& path = entries[index].path;
        const FolderItemKind ownKind = entries[index].kind;
        const bool browsable = ownKind == FolderItemKind::folder ||
                               (options.showPackageContents && isFilePackage(path));
        platform::PopupMenuItem item;
        item.title = folderEntryTitle(path, options);
        // Themes have no icon of a single file: each kind shows its own.
        if (options.displayIcons) item.icon = iconFor(browsable ? FolderItemKind::folder : ownKind);
        item.action = [this, path, reveal = !options.openFolder] { openItem(path, reveal); };
        if (browsable && remainingDepth >= 2)
            item.submenu = [this, path, remainingDepth, options] {
                return menuItems(path, remainingDepth - 1, false, options, nullptr);
            };
        items.push_back(std::move(item));
    }
    return items;
}

void FolderPlugin::openItem(const std::string& path, bool revealFolders) {
    if (revealFolders && folderItemKind(path) == FolderItemKind::folder &&
        fileManager_ != nullptr && fileManager_->revealItem(path))
        return;
    workspace_.openURL(fileURL(path));
}

}  // namespace qivra::plugins
