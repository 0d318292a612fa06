#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/commands/ActionPlugin.h"
#include "platform/menus/PopupMenuPresenter.h"
#include "platform/process/ProcessRunner.h"
#include "platform/script/ScriptHost.h"
#include "platform/time/MainQueue.h"

namespace qivra::plugins {

// "PrintShortcut": sets the default printer, pops up a menu of printers to
// choose it from, and prints the documents selected in the file manager or
// those of a folder. Works through the printing system's tools in
// `toolFolder` (CUPS: lpstat, lpoptions, lpr), run as argument vectors;
// every document reaches lpr as an absolute path. Tools run on the calling
// thread (call `execute` from a worker); the menu runs on the main thread.
class PrintPlugin final : public ActionPlugin {
public:
    static constexpr const char* className = "PrintShortcut";
    static constexpr double toolTimeout = 60;  // seconds
    static constexpr const char* selectionScript = R"(tell application "Finder"
    set thePaths to ""
    try
        set theItems to selection as alias list
    on error
        return ""
    end try
    repeat with oneItem in theItems
        set thePaths to thePaths & POSIX path of oneItem & linefeed
    end repeat
    return thePaths
end tell)";

    PrintPlugin(platform::MainQueue& main, const platform::ProcessRunner& processes,
                platform::ScriptHost& scripts, platform::PopupMenuPresenter* menus,
                std::filesystem::path home, std::filesystem::path toolFolder = "/usr/bin");

    std::string_view pluginClass() const override { return className; }
    PluginResult execute(const AnyCodableMap& data, std::stop_token stop) override;
    std::optional<std::string> validate(const AnyCodableMap& data) const override;
    bool requiresAccessibility(const AnyCodableMap&) const override { return false; }

    static std::int64_t resolvedActionType(const AnyCodableMap& data);
    static std::string subAction(std::int64_t code);
    static std::string printerName(const AnyCodableMap& data);
    // The folder, "~" expanded and a relative path taken from the home folder.
    std::string folderPath(const AnyCodableMap& data) const;
    static bool isDocumentFile(const std::string& path);
    static std::vector<std::string> documentPaths(const std::string& folder);
    // The printer names of `lpstat -e` output: one a line, blank lines and
    // names no printer can have (control characters, "/", "#", very long)
    // left out.
    static std::vector<std::string> printerNamesFromLpstat(std::string_view output);

    // The installed printers, by name ignoring case.
    std::vector<std::string> printerNames(const std::stop_token& stop) const;
    // The installed printer's own name for `name`, ignoring case.
    std::optional<std::string> matchPrinter(const std::string& name,
                                            const std::stop_token& stop) const;

private:
    struct ToolOutcome {
        int status = 1;
        std::string output;
        std::string error;
    };
    ToolOutcome runTool(const std::string& tool, const std::vector<std::string>& arguments,
                        const std::stop_token& stop) const;
    std::optional<std::string> defaultPrinter(const std::stop_token& stop) const;
    PluginResult setDefaultPrinter(const std::string& name, const std::stop_token& stop) const;
    PluginResult printDocuments(const std::vector<std::string>& paths, const std::string& name,
                                const std::stop_token& stop) const;
    PluginResult showPrinterMenu(const std::stop_token& stop) const;
    PluginResult printSelection(const std::string& name, const std::stop_token& stop) const;

    platform::MainQueue& main_;
    const platform::ProcessRunner& processes_;
    platform::ScriptHost& scripts_;
    platform::PopupMenuPresenter* menus_;
    std::filesystem::path home_;
    std::filesystem::path toolFolder_;
};

}  // namespace qivra::plugins
