#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "models/commands/ActionPlugin.h"
#include "platform/menus/PopupMenuPresenter.h"
#include "platform/script/ScriptHost.h"
#include "platform/time/MainQueue.h"
#include "platform/workspace/RecentDocumentsSource.h"
#include "platform/workspace/Workspace.h"
#include "plugins/files-system/documents/RecentDocumentsTracker.h"

namespace qivra::plugins {

// One entry of the recent-documents menu.
struct RecentDocumentItem {
    std::string name;
    std::string path;  // standardized, of an existing document
    bool operator==(const RecentDocumentItem&) const = default;
};

// "DocumentShortcut": opens a document in its default application (the
// user's choice for its type) or in a chosen one, opens the documents
// selected in the file manager, and pops up a menu of recent documents:
// the ones this command opened in this run first, then the desktop's list.
// Every document opened is recorded. Documents reach applications as
// absolute paths. Workspace calls and the menu run on the main thread
// (a blocking hop from a worker); any thread may call `execute`.
class DocumentPlugin final : public ActionPlugin {
public:
    enum class Command { open = 1, openWith = 2, recentMenu = 3, openSelectionWith = 5 };
    static constexpr const char* className = "DocumentShortcut";
    static constexpr const char* noRecentDocuments = "No recent documents";
    // Asks the file manager for its selection, one POSIX path a line.
    static constexpr const char* selectionScript =
        "tell application \"Finder\"\n"
        "    set output to \"\"\n"
        "    set sel to {}\n"
        "    try\n"
        "        set sel to selection as alias list\n"
        "    end try\n"
        "    if (count of sel) is 0 then\n"
        "        return \"\"\n"
        "    end if\n"
        "    repeat with f in sel\n"
        "        set output to output & POSIX path of f & linefeed\n"
        "    end repeat\n"
        "    return output\n"
        "end tell";

    // `recent` and `menus` may be missing: the menu then lists only this
    // run's documents, or is not shown.
    DocumentPlugin(platform::Workspace& workspace, platform::MainQueue& main,
                   platform::ScriptHost& scripts, platform::PopupMenuPresenter* menus,
                   const platform::RecentDocumentsSource* recent, std::filesystem::path home);

    std::string_view pluginClass() const override { return className; }
    PluginResult execute(const AnyCodableMap& data, std::stop_token stop) override;
    std::optional<std::string> validate(const AnyCodableMap& data) const override;
    bool requiresAccessibility(const AnyCodableMap&) const override { return false; }

    static std::optional<Command> resolvedCommand(const AnyCodableMap& data);
    static std::string title(Command command);
    static bool usesDocumentPath(Command command);
    static bool usesApplication(Command command);

    // Opens `path` in its default application (`application` empty) or in
    // the application a name, entry path or identifier names.
    PluginResult openDocument(const std::string& path, const std::string& application);
    PluginResult showRecentDocumentsMenu(std::int64_t order);
    std::vector<RecentDocumentItem> recentDocumentItems() const;
    RecentDocumentsTracker& tracker() { return tracker_; }

private:
    std::string documentPath(const AnyCodableMap& data) const;
    std::string expanded(const std::string& path) const;
    PluginResult openSelection(const std::string& application);

    platform::Workspace& workspace_;
    platform::MainQueue& main_;
    platform::ScriptHost& scripts_;
    platform::PopupMenuPresenter* menus_;
    const platform::RecentDocumentsSource* recent_;
    std::filesystem::path home_;
    RecentDocumentsTracker tracker_;
};

}  // namespace qivra::plugins
