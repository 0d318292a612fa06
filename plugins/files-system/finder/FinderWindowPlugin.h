#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/commands/ActionPlugin.h"
#include "platform/script/FinderScripts.h"
#include "platform/script/ScriptHost.h"
#include "platform/time/MainQueue.h"
#include "platform/workspace/FileManager.h"
#include "platform/workspace/Workspace.h"

namespace qivra::plugins {

// A window rectangle in screen points: origin, width and height.
struct FinderWindowRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool operator==(const FinderWindowRect&) const = default;
};

// How a command wants its file-manager windows.
struct FinderWindowOptions {
    std::int64_t viewType = 3;  // 0 icon, 1 list, 2 column; others leave the view
    bool newWindow = false;
    bool closeAll = false;
    std::optional<FinderWindowRect> windowRect;
    // Why the custom size in the parameters is unusable.
    std::optional<std::string> customRectProblem;
};

// "FinderWindowShortcut": shows a folder in a file-manager window, or opens
// a new window for every folder selected there (the front window's folder
// when nothing is), with a view, a new window, the other windows closed and
// bounds where the file manager takes them. Each window is asked for by a
// script (platform/script/FinderScripts.h); when the script fails the folder
// is still shown through the file manager, and the report says which
// options were skipped and why. File-manager work runs on the main thread
// (a blocking hop from a worker); any thread may call `execute`.
class FinderWindowPlugin final : public ActionPlugin {
public:
    enum class Command { showFolder = 1, showSelection = 2 };
    static constexpr const char* className = "FinderWindowShortcut";
    static constexpr const char* automationDeniedMessage =
        "The file manager refused Qivra Pro's request. Open a file manager window, then try "
        "again.";

    // `fileManager` may be missing: folders then open through the workspace.
    FinderWindowPlugin(platform::MainQueue& main, platform::ScriptHost& scripts,
                       platform::FileManager* fileManager, platform::Workspace& workspace,
                       std::filesystem::path home);

    std::string_view pluginClass() const override { return className; }
    PluginResult execute(const AnyCodableMap& data, std::stop_token stop) override;
    std::optional<std::string> validate(const AnyCodableMap& data) const override;
    bool requiresAccessibility(const AnyCodableMap&) const override { return false; }

    static std::string title(Command command);
    static std::int64_t commandCode(const AnyCodableMap& data, const std::filesystem::path& home);
    std::optional<Command> resolvedCommand(const AnyCodableMap& data) const;
    std::string targetFolderPath(const AnyCodableMap& data) const;
    static FinderWindowOptions options(const AnyCodableMap& data);
    // A saved "{{x, y}, {w, h}}" rectangle; nothing when it is empty, or
    // holds a number that is not finite or too large for a screen.
    static std::optional<FinderWindowRect> savedWindowRect(std::string_view text);
    // The script for one folder.
    static std::string finderWindowScript(const std::string& path, bool closeAll, bool newWindow,
                                          std::int64_t viewType,
                                          const std::optional<FinderWindowRect>& windowRect);
    // Whether a script's error says the file manager refused us.
    static bool isAutomationDenied(const std::string& error);

private:
    PluginResult showFolder(const std::string& path, const FinderWindowOptions& options);
    PluginResult showSelection(const FinderWindowOptions& options);
    // Nothing when the script ran, else its error text.
    std::optional<std::string> runFinderScript(const std::string& script);
    bool revealFolder(const std::string& path);
    std::optional<FinderWindowRect> frontWindowBounds();

    platform::MainQueue& main_;
    platform::ScriptHost& scripts_;
    platform::FileManager* fileManager_;
    platform::Workspace& workspace_;
    std::filesystem::path home_;
};

}  // namespace qivra::plugins
