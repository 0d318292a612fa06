#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "models/commands/ActionPlugin.h"
#include "platform/menus/PopupMenuPresenter.h"
#include "platform/settings/SettingsOpener.h"
#include "platform/time/MainQueue.h"
#include "platform/workspace/Workspace.h"
#include "plugins/files-system/settings-panes/SettingsPanes.h"

namespace qivra::plugins {

// An installed preference pane file.
struct ThirdPartyPane {
    std::string name;
    std::string path;
};

// "PreferenceShortcut": opens a settings pane by name, pops up a menu of
// the pages this desktop's settings program can open, or opens a preference
// pane file. Panes open through the
// `SettingsOpener` (the desktop's settings program), files through the
// workspace. The work after validation runs on the main thread (a blocking
// hop from a worker); any thread may call `execute`.
class PreferencePlugin final : public ActionPlugin {
public:
    static constexpr const char* className = "PreferenceShortcut";

    // `menus` may be missing: the menu command then says it cannot show one.
    PreferencePlugin(platform::MainQueue& main, platform::SettingsOpener& settings,
                     platform::Workspace& workspace, platform::PopupMenuPresenter* menus,
                     std::filesystem::path home);

    std::string_view pluginClass() const override { return className; }
    PluginResult execute(const AnyCodableMap& data, std::stop_token stop) override;
    std::optional<std::string> validate(const AnyCodableMap& data) const override;
    bool requiresAccessibility(const AnyCodableMap&) const override { return false; }

    static std::int64_t commandCode(const AnyCodableMap& data);
    // The folders searched for pane files, in order.
    std::vector<std::filesystem::path> paneFolders() const;
    // The pane file for a name, searched in paneFolders(); ignores case.
    std::optional<std::string> paneFile(const std::string& name) const;
    // The pane files of the first two folders, by name.
    std::vector<ThirdPartyPane> installedPanes() const;

private:
    std::string paneName(const AnyCodableMap& data) const;
    std::string panePath(const AnyCodableMap& data) const;
    PluginResult openURL(const std::string& url);
    PluginResult openPaneFile(const std::string& path);
    // The settings address of a stored pane name, an identifier, or a title
    // of this desktop's settings program.
    std::optional<std::string> paneURL(const std::string& name) const;
    // The settings program's name for messages.
    std::string settingsProgram() const;
    PluginResult openPaneByName(const std::string& name);
    PluginResult openSettingsApplication();
    PluginResult showMenu();

    platform::MainQueue& main_;
    platform::SettingsOpener& settings_;
    platform::Workspace& workspace_;
    platform::PopupMenuPresenter* menus_;
    std::filesystem::path home_;
};

}  // namespace qivra::plugins
