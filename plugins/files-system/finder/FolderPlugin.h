#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "models/commands/ActionPlugin.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/menus/PopupMenuPresenter.h"
#include "platform/script/ScriptHost.h"
#include "platform/time/MainQueue.h"
#include "platform/workspace/FileManager.h"
#include "platform/workspace/Workspace.h"
#include "plugins/files-system/finder/FolderMenus.h"

namespace qivra::plugins {

// "FolderShortcut": pops up at the pointer a menu of a folder's contents,
// a submenu for every subfolder down to the chosen depth; choosing an entry
// opens it, or shows a folder in the file manager. The folder is named in
// the command, or is the one the file manager shows: asked by script, else
// read from its windows through accessibility. Each submenu lists its
// folder only when it is first opened. The menu runs on the main thread (a
// blocking hop from a worker); `execute` returns once it has closed.
class FolderPlugin final : public ActionPlugin {
public:
    enum class Command { hierarchy = 1, selection = 2 };
    static constexpr const char* className = "FolderShortcut";

    // Without `menus` nothing can be shown: the commands say so.
    FolderPlugin(platform::MainQueue& main, platform::ScriptHost& scripts,
                 platform::FileManager* fileManager, platform::Workspace& workspace,
                 platform::Accessibility& accessibility, platform::PopupMenuPresenter* menus,
                 std::filesystem::path home);

    std::string_view pluginClass() const override { return className; }
    PluginResult execute(const AnyCodableMap& data, std::stop_token stop) override;
    std::optional<std::string> validate(const AnyCodableMap& data) const override;
    bool requiresAccessibility(const AnyCodableMap&) const override { return false; }

    static std::string title(Command command);
    std::int64_t commandCode(const AnyCodableMap& data) const;
    std::optional<Command> resolvedCommand(const AnyCodableMap& data) const;
    std::string targetFolderPath(const AnyCodableMap& data) const;

    // The items of the menu of `folder`: the head items, then its entries.
    // Main thread.
    std::vector<platform::PopupMenuItem> menuItems(const std::string& folder,
                                                   std::int64_t remainingDepth, bool canUpdate,
                                                   const FolderMenuOptions& options,
                                                   bool* updateRequested);

private:
    // The folder the file manager shows, or the message to report.
    struct FinderFolder {
        std::optional<std::string> folder;
        std::string failure;
    };
    // On the worker: the script hops to the main thread, the windows are
    // read through accessibility on the worker.
    FinderFolder finderFolder(bool allowPackages);
    void showMenu(const std::string& folder, const FolderMenuOptions& options, bool canUpdate);
    void openItem(const std::string& path, bool revealFolders);

    platform::MainQueue& main_;
    platform::ScriptHost& scripts_;
    platform::FileManager* fileManager_;
    platform::Workspace& workspace_;
    platform::Accessibility& accessibility_;
    platform::PopupMenuPresenter* menus_;
    std::filesystem::path home_;
};

}  // namespace qivra::plugins
