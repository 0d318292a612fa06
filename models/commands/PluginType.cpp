#include "models/commands/PluginType.h"

namespace qivra {

namespace {

using Case = coding::RawCase<PluginType, std::string_view>;

constexpr std::array<Case, 31> cases{{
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

}  // namespace

const std::array<PluginType, 31>& allPluginTypes() {
    static const auto all = [] {
        std::array<PluginType, 31> out{};
        for (std::size_t i = 0; i < cases.size(); ++i)
            out[i] = cases[i].value;
        return out;
    }();
    return all;
}

std::string_view pluginClass(PluginType type) {
    return coding::rawValue(type, cases);
}

std::optional<PluginType> pluginTypeFromClass(std::string_view text) {
    for (const auto& entry : cases)
        if (entry.raw == text) return entry.value;
    return std::nullopt;
}

void to_json(Json& out, PluginType type) {
    out = std::string(pluginClass(type));
}

void from_json(const Json& in, PluginType& type) {
    type = coding::decodeRaw(in, cases, "PluginType");
}

}  // namespace qivra
