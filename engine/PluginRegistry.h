#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "coach/core/LLMClient.h"
#include "engine/PluginRunner.h"
#include "models/commands/ActionPlugin.h"
#include "models/commands/TypingTargetContext.h"
#include "models/keys/KeyCodeMap.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/alerts/AlertPresenter.h"
#include "platform/audio/AudioInput.h"
#include "platform/audio/AudioOutput.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/focus/FocusService.h"
#include "platform/keyboard/KeySynth.h"
#include "platform/menus/PopupMenuPresenter.h"
#include "platform/net/HttpClient.h"
#include "platform/network/NetworkLocations.h"
#include "platform/network/VolumeMounter.h"
#include "platform/notifications/NotificationCenter.h"
#include "platform/pointer/PointerSynth.h"
#include "platform/process/ProcessRunner.h"
#include "platform/screen/Screen.h"
#include "platform/script/JavaScriptRuntime.h"
#include "platform/script/ScriptHost.h"
#include "platform/secrets/SecretStore.h"
#include "platform/settings/SettingsOpener.h"
#include "platform/shortcuts/SystemShortcutsRunner.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/system/SystemCommands.h"
#include "platform/time/EventLoop.h"
#include "platform/trash/Trash.h"
#include "platform/windows/WindowServer.h"
#include "platform/workspace/FileManager.h"
#include "platform/workspace/RecentDocumentsSource.h"
#include "platform/workspace/Workspace.h"
#include "plugins/apps-windows-ui/applications/FrontApplicationRecord.h"

namespace qivra {

// The class keys of the 31 action plugins, in the order they are registered.
const std::array<std::string_view, 31>& pluginClassKeys();

// Stands in for a plugin that is not built yet, so its commands fail with a
// clear message instead of "No plugin registered for class".
class UnavailablePlugin final : public ActionPlugin {
public:
    explicit UnavailablePlugin(std::string_view classKey) : classKey_(classKey) {}

    std::string_view pluginClass() const override { return classKey_; }
    PluginResult execute(const ActionData& data, std::stop_token stop) override;
    // "<class key> is not available yet".
    std::optional<std::string> validate(const ActionData& data) const override;
    bool requiresAccessibility(const ActionData&) const override { return false; }

private:
    std::string classKey_;
};

// What the plugins are built with.
struct PluginSeams {
    platform::EventLoop& loop;
    platform::AlertPresenter& alerts;
    platform::Clipboard& clipboard;
    platform::KeySynth& keySynth;
    platform::Workspace& workspace;
    platform::Accessibility& accessibility;
    platform::NotificationCenter& notifications;
    plugins::FrontApplicationRecord& frontApplication;
    // The last user application, where typing goes from this product's window.
    const TypingTargetContext& typingTarget;
    platform::ScriptHost& scripts;
    platform::JavaScriptRuntime& javaScript;
    platform::PointerSynth& pointer;
    // External programs (the shell command).
    const platform::ProcessRunner& processes;
    // Key names on the user's keyboard layout, for the key command's messages.
    const KeyCodeMap& keys;
    platform::PopupMenuPresenter* popupMenus = nullptr;
    // The displays; none in runs without a screen.
    const platform::Screen* screen = nullptr;
    // The window list, which tells the window a click reached; none: a
    // click's landing is checked with the target application alone.
    const platform::WindowServer* windows = nullptr;
    // The keyring of command secrets (the language-model keys).
    platform::SecretStore* secrets = nullptr;
    // Web and model requests; none: they fail.
    platform::HttpClient* http = nullptr;
    // The system's shortcuts program; none: shortcuts take the link route.
    platform::SystemShortcutsRunner* systemShortcuts = nullptr;
    // The user's trash (the file operations); without it those commands
    // fail as not available.
    platform::Trash* trash = nullptr;
    // The desktop's recent documents (the documents' menu); none: only
    // this run's.
    const platform::RecentDocumentsSource* recentDocuments = nullptr;
    // Sounds and sound files (the sound command); none: it fails as not available.
    platform::SoundPlayer* sounds = nullptr;
    // The sound server's playing and recording, which the speech command
    // asks before it speaks or listens; none: not asked.
    const platform::AudioOutput* audioOutput = nullptr;
    const platform::AudioInput* audioInput = nullptr;
    // The file manager (the folder commands); none: folders open through
    // the workspace.
    platform::FileManager* fileManager = nullptr;
    // The desktop's settings (the settings-pane command); none: it fails as
    // not available.
    platform::SettingsOpener* settings = nullptr;
    // The system commands (restart, sleep, eject…); none: they fail as not available.
    platform::SystemCommands* systemCommands = nullptr;
    // The desktop's Focus switch; none: the Focus command fails as not available.
    platform::FocusService* focus = nullptr;
    // Network locations and volumes; none: the network command fails as not available.
    platform::NetworkLocations* networkLocations = nullptr;
    platform::VolumeMounter* volumeMounter = nullptr;
    // Where the model commands send by default (tests point them at loopback).
    tovira::LLMDefaultHosts modelHosts = {};
};

// Creates one plugin per class key, in the order of pluginClassKeys(), and
// registers it with `runner`.
void registerActionPlugins(PluginRunner& runner, const PluginSeams& seams);

}  // namespace qivra
