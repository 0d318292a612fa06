#include "engine/PluginRegistry.h"

#include <functional>
#include <map>
#include <memory>

#include "platform/paths/AppPaths.h"

#include "plugins/apps-windows-ui/applications/ApplicationPlugin.h"
#include "plugins/apps-windows-ui/menu-bar/MenuPlugin.h"
#include "plugins/apps-windows-ui/mouse/MousePlugin.h"
#include "plugins/apps-windows-ui/ui-elements/InterfacePlugin.h"
#include "plugins/apps-windows-ui/windows/WindowPlugin.h"
#include "plugins/files-system/documents/DocumentPlugin.h"
#include "plugins/files-system/file-operations/FileOperationPlugin.h"
#include "plugins/files-system/finder/FinderWindowPlugin.h"
#include "plugins/files-system/finder/FolderPlugin.h"
#include "plugins/files-system/focus/FocusModePlugin.h"
#include "plugins/files-system/network/NetworkPlugin.h"
#include "plugins/files-system/printing/PrintPlugin.h"
#include "plugins/files-system/settings-panes/PreferencePlugin.h"
#include "plugins/files-system/sound/SoundPlugin.h"
#include "plugins/files-system/speech/SpeechPlugin.h"
#include "plugins/files-system/system/SystemPlugin.h"
#include "plugins/input-text-scripts/AIActionPlugin.h"
#include "plugins/input-text-scripts/AppleScriptPlugin.h"
#include "plugins/input-text-scripts/ClipboardPlugin.h"
#include "plugins/input-text-scripts/ConditionalPlugin.h"
#include "plugins/input-text-scripts/JavaScriptPlugin.h"
#include "plugins/input-text-scripts/KeyShortcutPlugin.h"
#include "plugins/input-text-scripts/MessagePlugin.h"
#include "plugins/input-text-scripts/PausePlugin.h"
#include "plugins/input-text-scripts/QivraPlugin.h"
#include "plugins/input-text-scripts/ShellCommandPlugin.h"
#include "plugins/input-text-scripts/ShortcutsAppPlugin.h"
#include "plugins/input-text-scripts/TextTransformPlugin.h"
#include "plugins/input-text-scripts/TypeTextPlugin.h"
#include "plugins/input-text-scripts/URLPlugin.h"
#include "plugins/input-text-scripts/WebAPIPlugin.h"

namespace qivra {

const std::array<std::string_view, 31>& pluginClassKeys() {
    static constexpr std::array<std::string_view, 31> keys{
        "KeyboardShortcut",  "KeyShortcut",         "AppleScriptShortcut", "ApplicationShortcut",
        "ClipboardShortcut", "CommandShortcut",     "DocumentShortcut",    "FinderWindowShortcut",
        "FolderShortcut",    "InterfaceShortcut",   "MenuShortcut",        "MessageShortcut",
        "MouseShortcut",     "NetworkShortcut",     "PauseShortcut",       "PreferenceShortcut",
        "SoundShortcut",     "SystemShortcut",      "URLShortcut",         "WindowShortcut",
        "PrintShortcut",     "ShortcutsAppAction",  "WebAPIAction",        "AIAction",
        "FocusModeAction",   "TextTransformAction", "FileOperationAction", "ConditionalAction",
        "JavaScriptAction",  "SpeechAction",        "QivraShortcut",
    };
    return keys;
}

PluginResult UnavailablePlugin::execute(const ActionData& data, std::stop_token) {
    return PluginResult::failure(*validate(data));
}

std::optional<std::string> UnavailablePlugin::validate(const ActionData&) const {
    return classKey_ + " is not available yet";
}

void registerActionPlugins(PluginRunner& runner, const PluginSeams& seams) {
    // The plugins built so far, by class key; every other key gets a stand-in.
    const std::map<std::string_view, std::function<std::shared_ptr<ActionPlugin>()>> built{
        {"KeyboardShortcut",
         [&] {
             return std::make_shared<plugins::TypeTextPlugin>(
                 seams.loop, seams.keySynth, seams.workspace, seams.typingTarget, seams.clipboard);
         }},
        {"KeyShortcut",
         [&] {
             return std::make_shared<plugins::KeyShortcutPlugin>(
                 seams.keySynth, seams.loop, seams.workspace, seams.typingTarget, seams.keys);
         }},
        {"ClipboardShortcut",
         [&] {
             return std::make_shared<plugins::ClipboardPlugin>(
                 seams.loop, seams.keySynth, seams.workspace, seams.typingTarget, seams.clipboard,
                 seams.accessibility, seams.scripts);
         }},
        {"TextTransformAction",
         [&] {
             return std::make_shared<plugins::TextTransformPlugin>(
                 seams.loop, seams.keySynth, seams.workspace, seams.typingTarget, seams.clipboard,
                 seams.accessibility);
         }},
        {"JavaScriptAction",
         [&] {
             return std::make_shared<plugins::JavaScriptPlugin>(
                 seams.loop, seams.keySynth, seams.workspace, seams.typingTarget, seams.clipboard,
                 seams.accessibility, seams.javaScript);
         }},
        {"ApplicationShortcut",
         [&] {
             return std::make_shared<plugins::ApplicationPlugin>(
                 seams.loop, seams.workspace, seams.frontApplication, seams.popupMenus);
         }},
        {"InterfaceShortcut",
         [&] {
             return std::make_shared<plugins::InterfacePlugin>(
                 seams.loop, seams.accessibility, seams.workspace, seams.frontApplication,
                 seams.pointer, seams.keySynth, seams.clipboard, seams.scripts, seams.windows);
         }},
        {"WindowShortcut",
         [&] {
             return std::make_shared<plugins::WindowPlugin>(seams.loop, seams.accessibility,
                                                            seams.workspace, seams.frontApplication,
                                                            seams.pointer, seams.screen);
         }},
        {"MenuShortcut",
         [&] {
             return std::make_shared<plugins::MenuPlugin>(seams.loop, seams.accessibility,
                                                          seams.workspace, seams.typingTarget,
                                                          seams.frontApplication, seams.popupMenus);
         }},
        {"MouseShortcut",
         [&] {
             return std::make_shared<plugins::MousePlugin>(seams.loop, seams.accessibility,
                                                           seams.workspace, seams.frontApplication,
                                                           seams.pointer, seams.screen);
         }},
        {"MessageShortcut", [&] { return std::make_shared<plugins::MessagePlugin>(seams.alerts); }},
        {"PauseShortcut",
         [&] {
             return std::make_shared<plugins::PausePlugin>(
                 seams.loop, seams.workspace, seams.accessibility, seams.frontApplication);
         }},
        {"ConditionalAction",
         [&] {
             return std::make_shared<plugins::ConditionalPlugin>(seams.clipboard, seams.workspace,
                                                                 seams.loop);
         }},
        {"URLShortcut",
         [&] { return std::make_shared<plugins::URLPlugin>(seams.workspace, seams.loop); }},
        {"CommandShortcut",
         [&] {
             return std::make_shared<plugins::ShellCommandPlugin>(
                 seams.scripts, seams.processes, plugins::ShellCommandPlugin::availableShell());
         }},
        {"AppleScriptShortcut",
         [&] { return std::make_shared<plugins::AppleScriptPlugin>(seams.scripts); }},
        {"ShortcutsAppAction",
         [&] {
             return std::make_shared<plugins::ShortcutsAppPlugin>(seams.systemShortcuts,
                                                                  seams.workspace, seams.loop);
         }},
        {"WebAPIAction",
         [&] { return std::make_shared<plugins::WebAPIPlugin>(seams.http, seams.secrets); }},
        {"AIAction",
         [&]() -> std::shared_ptr<ActionPlugin> {
             if (seams.secrets == nullptr) return std::make_shared<UnavailablePlugin>("AIAction");
             return std::make_shared<plugins::AIActionPlugin>(seams.http, *seams.secrets,
                                                              seams.modelHosts);
         }},
        {"DocumentShortcut",
         [&] {
             return std::make_shared<plugins::DocumentPlugin>(
                 seams.workspace, seams.loop, seams.scripts, seams.popupMenus,
                 seams.recentDocuments, platform::AppPaths::homeFolder());
         }},
        {"FileOperationAction",
         [&]() -> std::shared_ptr<ActionPlugin> {
             if (seams.trash == nullptr)
                 return std::make_shared<UnavailablePlugin>("FileOperationAction");
             return std::make_shared<plugins::FileOperationPlugin>(
                 *seams.trash, seams.clipboard, seams.processes, platform::AppPaths::homeFolder());
         }},
        {"SoundShortcut",
         [&]() -> std::shared_ptr<ActionPlugin> {
             if (seams.sounds == nullptr)
                 return std::make_shared<UnavailablePlugin>("SoundShortcut");
             return std::make_shared<plugins::SoundPlugin>(*seams.sounds, seams.scripts,
                                                           platform::AppPaths::homeFolder());
         }},
        {"SpeechAction",
         [&] {
             return std::make_shared<plugins::SpeechPlugin>(
                 seams.notifications, seams.loop, seams.clipboard,
                 plugins::SpeechAudio{seams.audioOutput, seams.audioInput});
         }},
        {"FinderWindowShortcut",
         [&] {
             return std::make_shared<plugins::FinderWindowPlugin>(
                 seams.loop, seams.scripts, seams.fileManager, seams.workspace,
                 platform::AppPaths::homeFolder());
         }},
        {"FolderShortcut",
         [&] {
             return std::make_shared<plugins::FolderPlugin>(
                 seams.loop, seams.scripts, seams.fileManager, seams.workspace, seams.accessibility,
                 seams.popupMenus, platform::AppPaths::homeFolder());
         }},
        {"PreferenceShortcut",
         [&]() -> std::shared_ptr<ActionPlugin> {
             if (seams.settings == nullptr)
                 return std::make_shared<UnavailablePlugin>("PreferenceShortcut");
             return std::make_shared<plugins::PreferencePlugin>(seams.loop, *seams.settings,
                                                                seams.workspace, seams.popupMenus,
                                                                platform::AppPaths::homeFolder());
         }},
        {"PrintShortcut",
         [&] {
             return std::make_shared<plugins::PrintPlugin>(seams.loop, seams.processes,
                                                           seams.scripts, seams.popupMenus,
                                                           platform::AppPaths::homeFolder());
         }},
        {"SystemShortcut",
         [&]() -> std::shared_ptr<ActionPlugin> {
             if (seams.systemCommands == nullptr || seams.trash == nullptr)
                 return std::make_shared<UnavailablePlugin>("SystemShortcut");
             return std::make_shared<plugins::SystemPlugin>(*seams.systemCommands, *seams.trash);
         }},
        {"FocusModeAction",
         [&]() -> std::shared_ptr<ActionPlugin> {
             if (seams.focus == nullptr)
                 return std::make_shared<UnavailablePlugin>("FocusModeAction");
             return std::make_shared<plugins::FocusModePlugin>(
                 *seams.focus,
                 plugins::ControlCenterFocus(seams.loop, seams.accessibility, seams.workspace,
                                             seams.pointer, seams.keySynth, seams.windows),
                 seams.scripts, seams.loop, platform::AppPaths::homeFolder());
         }},
        {"NetworkShortcut",
         [&]() -> std::shared_ptr<ActionPlugin> {
             if (seams.networkLocations == nullptr || seams.volumeMounter == nullptr ||
                 seams.secrets == nullptr)
                 return std::make_shared<UnavailablePlugin>("NetworkShortcut");
             return std::make_shared<plugins::NetworkPlugin>(*seams.networkLocations,
                                                             *seams.volumeMounter, *seams.secrets,
                                                             seams.loop, seams.popupMenus);
         }},
        {"QivraShortcut",
         [&] { return std::make_shared<plugins::QivraPlugin>(seams.loop, seams.notifications); }},
    };
    for (const std::string_view key : pluginClassKeys()) {
        const auto factory = built.find(key);
        std::shared_ptr<ActionPlugin> plugin =
            factory != built.end() ? factory->second() : std::make_shared<UnavailablePlugin>(key);
        runner.registerPlugin(std::move(plugin), std::string(key));
    }
}

}  // namespace qivra
