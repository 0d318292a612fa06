#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "models/commands/ActionPlugin.h"
#include "platform/files/TemporaryFolder.h"
#include "platform/shortcuts/SystemShortcutsRunner.h"
#include "platform/time/MainQueue.h"
#include "platform/workspace/Workspace.h"

namespace qivra::plugins {

// "ShortcutsAppAction": runs a shortcut of the system's shortcuts program
// by name, its input and output passing through private temporary files
// ("qivra-shortcuts-in-<UUID>.txt", "qivra-shortcuts-out-<UUID>.txt", 0600,
// removed on every path), or opens a "shortcuts://run-shortcut" link for
// the shortcuts application to run it visibly. Where there is no shortcuts
// program (Linux) the list is empty and a run takes the link route, which
// fails when no application opens such links. `execute` blocks its thread
// until the program ends; workspace calls are made on the main thread.
class ShortcutsAppPlugin final : public ActionPlugin {
public:
    static constexpr const char* className = "ShortcutsAppAction";

    // `shortcuts` may be null: no program, as on Linux.
    ShortcutsAppPlugin(platform::SystemShortcutsRunner* shortcuts, platform::Workspace& workspace,
                       platform::MainQueue& main,
                       std::filesystem::path temporaryFolder = platform::temporaryFolder());

    std::string_view pluginClass() const override { return className; }
    PluginResult execute(const AnyCodableMap& data, std::stop_token stop) override;
    std::optional<std::string> validate(const AnyCodableMap& data) const override;
    bool requiresAccessibility(const AnyCodableMap&) const override { return false; }

    // The user's shortcuts, in the program's order; empty without one.
    std::vector<std::string> listShortcutNames() const;
    // The names in the program's list output, one a line, trimmed.
    static std::vector<std::string> parseShortcutNames(const std::string& output);
    // The listed name the typed one means (letter case aside), else the typed one.
    std::string resolvedShortcutName(const std::string& typed) const;
    static bool isToolUnavailableError(const std::string& error);
    // "shortcuts://run-shortcut?name=…[&input=…]", values percent-encoded.
    static std::string shortcutLinkURL(const std::string& name, const std::string& input);

private:
    PluginResult runShortcutWithTool(const std::string& name, const std::string& input);
    PluginResult openShortcutLink(const std::string& name, const std::string& input);

    platform::SystemShortcutsRunner* shortcuts_;
    platform::Workspace& workspace_;
    platform::MainQueue& main_;
    std::filesystem::path temporaryFolder_;
};

}  // namespace qivra::plugins
