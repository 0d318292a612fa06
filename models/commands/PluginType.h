#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "models/json/Coding.h"

namespace qivra {

// The command kinds; each value's class key is what Action.pluginClass stores.
enum class PluginType {
    keyboardShortcut,
    keyShortcut,
    appleScript,
    application,
    clipboard,
    command,
    document,
    finderWindow,
    folder,
    interface,
    menu,
    message,
    mouse,
    network,
    pause,
    preference,
    print,
    sound,
    system,
    url,
    window,
    qivra,
    shortcutsApp,
    webAPI,
    aiAction,
    focusMode,
    textTransform,
    fileOperation,
    conditional,
    javascript,
    speech,
};

template <>
struct coding::RawCoding<PluginType> {
    static constexpr std::string_view typeName = "PluginType";
    static constexpr std::array<RawCase<PluginType, std::string_view>, 31> cases{{
        {PluginType::keyboardShortcut, "KeyboardShortcut"},
        {PluginType::keyShortcut, "KeyShortcut"},
        {PluginType::appleScript, "AppleScriptShortcut"},
        {PluginType::application, "ApplicationShortcut"},
        {PluginType::clipboard, "ClipboardShortcut"},
        {PluginType::command, "CommandShortcut"},
        {PluginType::document, "DocumentShortcut"},
        {PluginType::finderWindow, "FinderWindowShortcut"},
        {PluginType::folder, "FolderShortcut"},
        {PluginType::interface, "InterfaceShortcut"},
        {PluginType::menu, "MenuShortcut"},
        {PluginType::message, "MessageShortcut"},
        {PluginType::mouse, "MouseShortcut"},
        {PluginType::network, "NetworkShortcut"},
        {PluginType::pause, "PauseShortcut"},
        {PluginType::preference, "PreferenceShortcut"},
        {PluginType::print, "PrintShortcut"},
        {PluginType::sound, "SoundShortcut"},
        {PluginType::system, "SystemShortcut"},
        {PluginType::url, "URLShortcut"},
        {PluginType::window, "WindowShortcut"},
        {PluginType::qivra, "QivraShortcut"},
        {PluginType::shortcutsApp, "ShortcutsAppAction"},
        {PluginType::webAPI, "WebAPIAction"},
        {PluginType::aiAction, "AIAction"},
        {PluginType::focusMode, "FocusModeAction"},
        {PluginType::textTransform, "TextTransformAction"},
        {PluginType::fileOperation, "FileOperationAction"},
        {PluginType::conditional, "ConditionalAction"},
        {PluginType::javascript, "JavaScriptAction"},
        {PluginType::speech, "SpeechAction"},
    }};
};

// Every kind, in declaration order.
inline std::array<PluginType, 31> allPluginTypes() {
    return coding::allCases<PluginType>();
}
// The class key ("KeyboardShortcut" types text, "KeyShortcut" presses keys).
inline std::string_view pluginClass(PluginType type) {
    return coding::toRaw(type);
}
// Exact and case-sensitive.
inline std::optional<PluginType> pluginTypeFromClass(std::string_view pluginClass) {
    return coding::fromRaw<PluginType>(pluginClass);
}

}  // namespace qivra
