#include "models/commands/CommandKinds.h"

#include <algorithm>

namespace qivra {

const std::vector<CommandKind>& commandKinds() {
    static const std::vector<CommandKind> kinds{
        {"ApplicationShortcut", "Application", "app.fill",
         "Launch, switch to, show, hide, quit or relaunch an application.", ""},
        {"ClipboardShortcut", "Clipboard", "doc.on.clipboard",
         "Set the clipboard's text, copy, paste, or find and replace in the selection.", ""},
        {"TextTransformAction", "Clipboard", "textformat",
         "Change text: case, trimming, replacing, encoding, and more.", ""},
        {"DocumentShortcut", "Document", "doc", "Open a document, with its application or another.",
         ""},
        {"FinderWindowShortcut", "Folder", "folder", "Show a folder in the file manager.", ""},
        {"FolderShortcut", "Folder", "folder", "Show a folder's contents as a menu.", ""},
        {"FileOperationAction", "File Operation", "doc.badge.gearshape",
         "Copy, move, rename, trash, compress or link files.", ""},
        {"URLShortcut", "Internet", "link", "Open a web address or compose an email.", ""},
        {"WebAPIAction", "Internet", "globe", "Send a web request and use its answer.", ""},
        {"KeyboardShortcut", "Keyboard", "keyboard", "Type text into the window in front.", ""},
        {"KeyShortcut", "Keyboard", "keyboard", "Press or release a key with its modifiers.", ""},
        {"MenuShortcut", "Menu", "filemenu.and.cursorarrow",
         "Choose an item of an application's menus.", ""},
        {"MouseShortcut", "Mouse", "cursorarrow", "Click, move, drag or scroll the pointer.", ""},
        {"InterfaceShortcut", "UI Element", "uiwindow.split.2x1",
         "Press buttons, set fields and read values through accessibility.", ""},
        {"NetworkShortcut", "Network", "network",
         "Switch network settings or mount a network volume.", ""},
        {"PrintShortcut", "Printer", "printer", "Choose the default printer or print a selection.",
         ""},
        {"AppleScriptShortcut", "Script", "terminal", "Run an AppleScript.",
         "AppleScript does not exist on Linux: this command always fails. Use a shell command."},
        {"CommandShortcut", "Script", "terminal", "Run a shell command or script file.", ""},
        {"JavaScriptAction", "Script", "terminal", "Run JavaScript on text and values.", ""},
        {"ShortcutsAppAction", "Script", "terminal", "Run a shortcut of the Shortcuts app.",
         "The Shortcuts app does not exist on Linux: this command always fails."},
        {"AIAction", "Script", "sparkles", "Ask a language model and use its answer.", ""},
        {"SoundShortcut", "Sound", "speaker.wave.2", "Play a sound or change the volume.", ""},
        {"SpeechAction", "Speech", "waveform", "Speak text, listen, or set the voice.", ""},
        {"FocusModeAction", "Focus Mode", "moon", "Turn Do Not Disturb on or off.", ""},
        {"PreferenceShortcut", "Desktop Settings", "gearshape",
         "Open a page of the desktop's settings.", ""},
        {"SystemShortcut", "System", "desktopcomputer",
         "Restart, shut down, sleep, log out or lock the screen.", ""},
        {"PauseShortcut", "Utility", "pause.circle",
         "Wait for a time, an application or a window title.", ""},
        {"MessageShortcut", "Utility", "text.bubble", "Show a message.", ""},
        {"ConditionalAction", "Utility", "arrow.triangle.branch",
         "Run the next commands only when a condition holds.", ""},
        {"WindowShortcut", "Window", "macwindow", "Move, resize, zoom, close or scroll windows.",
         ""},
        {"QivraShortcut", "Qivra", "bolt.fill",
         "Open the editor, toggle the engine or run another shortcut.", ""},
    };
    return kinds;
}

std::string_view linuxRefusal(std::string_view pluginClass, std::string_view subCommand) {
    struct SubCommandRefusal {
        std::string_view pluginClass, subCommand, reason;
    };
    static constexpr SubCommandRefusal subCommands[] = {
        {"FinderWindowShortcut", "showSelection",
         "Linux file managers do not share their selection with other programs: this command "
         "always fails."},
        {"SystemShortcut", "dock",
         "Linux desktops have no Dock whose automatic hiding Qivra Pro can switch."},
    };
    const auto& kinds = commandKinds();
    const auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const CommandKind& row) {
        return row.pluginClass == pluginClass;
    });
    if (kind != kinds.end() && !kind->linuxRefusal.empty()) return kind->linuxRefusal;
    for (const auto& row : subCommands)
        if (row.pluginClass == pluginClass && row.subCommand == subCommand) return row.reason;
    return {};
}

std::string_view commandSymbol(std::string_view pluginClass) {
    const auto& kinds = commandKinds();
    const auto found = std::find_if(kinds.begin(), kinds.end(), [&](const CommandKind& kind) {
        return kind.pluginClass == pluginClass;
    });
    return found == kinds.end() ? "command" : found->symbol;
}

}  // namespace qivra
