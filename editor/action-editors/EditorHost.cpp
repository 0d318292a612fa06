#include "editor/action-editors/EditorHost.h"

#include <array>
#include <utility>

namespace qivra::editor {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 31> formsByClass{{
    {"KeyboardShortcut", "TypeTextEditor"},
    {"KeyShortcut", "KeyShortcutEditor"},
    {"AppleScriptShortcut", "AppleScriptEditor"},
    {"CommandShortcut", "ShellCommandEditor"},
    {"ApplicationShortcut", "ApplicationEditor"},
    {"URLShortcut", "URLEditor"},
    {"MouseShortcut", "MouseEditor"},
    {"WindowShortcut", "WindowEditor"},
    {"SoundShortcut", "SoundEditor"},
    {"PauseShortcut", "PauseEditor"},
    {"MessageShortcut", "MessageEditor"},
    {"SystemShortcut", "SystemEditor"},
    {"ClipboardShortcut", "ClipboardEditor"},
    {"DocumentShortcut", "DocumentEditor"},
    {"FinderWindowShortcut", "FinderWindowEditor"},
    {"FolderShortcut", "FolderEditor"},
    {"InterfaceShortcut", "InterfaceEditor"},
    {"MenuShortcut", "MenuEditor"},
    {"NetworkShortcut", "NetworkEditor"},
    {"PreferenceShortcut", "PreferenceEditor"},
    {"PrintShortcut", "PrintEditor"},
    {"QivraShortcut", "QivraCommandsEditor"},
    {"ShortcutsAppAction", "ShortcutsAppEditor"},
    {"WebAPIAction", "WebAPIEditor"},
    {"AIAction", "AIActionEditor"},
    {"FocusModeAction", "FocusModeEditor"},
    {"TextTransformAction", "TextTransformEditor"},
    {"FileOperationAction", "FileOperationEditor"},
    {"ConditionalAction", "ConditionalEditor"},
    {"JavaScriptAction", "JavaScriptEditor"},
    {"SpeechAction", "SpeechEditor"},
}};

}  // namespace

EditorForm editorForm(std::string_view pluginClass) {
    for (const auto& [key, form] : formsByClass)
        if (key == pluginClass) return {form, key == "ApplicationShortcut"};
    return {"GenericDataEditor", false};
}

}  // namespace qivra::editor
