#include "editor/action-editors/CommandHelp.h"

#include <array>
#include <utility>

namespace qivra::editor {

namespace {

// The text of `code` in a table that starts at `first`, or nothing.
template <std::size_t N>
const char* lookUp(const std::array<const char*, N>& table, std::int64_t first, std::int64_t code) {
    if (code < first || code >= first + static_cast<std::int64_t>(N)) return nullptr;
    return table[static_cast<std::size_t>(code - first)];
}

constexpr std::array<const char*, 14> pauseHelp{
    "Pause the shortcut for the given number of seconds before continuing.",
    "Wait until the named application is running.",
    "Wait until any new application launches.",
    "Wait until the named application quits.",
    "Wait until the application that was frontmost when this ran quits.",
    "Wait until the named application becomes the front (active) application.",
    "Wait until the frontmost application changes to something else.",
    "Wait until the named application is running but no longer frontmost.",
    "Wait until the front application has a focused window with a title.",
    "Wait until the focused window's title exactly equals the text.",
    "Wait until the focused window's title contains the text.",
    "Wait until the focused window's title starts with the text.",
    "Wait until the focused window's title ends with the text.",
    "Wait until the focused window's title changes from its current value.",
};

constexpr std::array<const char*, 8> interfaceHelp{
    "Presses a button by name in the front app (Calculator keys, OK, Cancel, …).",
    "Replaces the text in a text field. For a text editor’s Find bar, Title can be Find — the "
    "field’s name is often the placeholder, not a label.",
    "Turns a checkbox on or off. Value 1 = on, 0 = off. Title can be a short word such as the "
    "checkbox’s label.",
    "Selects a radio button by its title.",
    "Sets a slider. Value 0–1 or 0–100. For a volume slider, Title can be Volume — such sliders "
    "often have no accessible name.",
    "Clicks the center of the control. For Calculator, Title can be + or Add. Use this if Press "
    "Button does nothing.",
    "Reads the element’s value and copies it to the clipboard so you can paste it.",
    "Waits until the element is visible, then continues. Does not freeze the computer — open "
    "a text editor and press Ctrl+F while it waits.",
};

constexpr std::array<const char*, 9> qivraHelp{
    "Opens the Qivra editor window.",
    "Opens Qivra Preferences.",
    "Quits Qivra Pro.",
    "Opens the editor to the Activity Log.",
    "Pauses or resumes hotkeys and other engine triggers. The tray menu still works.",
    "Runs the shortcut or command that ran most recently (not counting this command).",
    "Runs the shortcut or command that ran before the most recent one.",
    "Runs the shortcut currently selected in the editor.",
    "Runs another shortcut by its exact name.",
};

constexpr std::array<const char*, 9> fileOperationHelp{
    "Copies the source file or folder. Destination can be a folder or a full file path. ~ is "
    "allowed.",
    "Moves the source file or folder. Destination can be a folder or a full file path.",
    "Renames the source in the same folder. Type only the new name, not a path.",
    "Moves the source file or folder to the Trash.",
    "Creates the folder, including any missing parent folders.",
    "Creates a .zip of the source. Leave destination empty to put name.zip next to the source.",
    "Unzips an archive. Leave destination empty to unzip next to the zip file.",
    "Creates a symbolic link at Link path that points at Original.",
    "Puts size and modified date on the clipboard. Test also shows an alert.",
};

constexpr std::array<std::pair<std::string_view, const char*>, 11> speechHelp{{
    {"speak", "Speaks the text aloud. Leave Voice blank to use the default voice."},
    {"speakClipboard", "Reads the current clipboard contents aloud."},
    {"cancelSpeech", "Stops any text currently being spoken."},
    {"startListening", "Turns on the microphone for speech-to-text. Needs a working microphone."},
    {"stopListening", "Stops speech-to-text recognition."},
    {"toggleListen", "Turns listening on or off. Useful as a hotkey."},
    {"startVoiceWake", "Starts always-on listening for the wake phrase (Hey Qivra)."},
    {"stopVoiceWake", "Stops always-on wake-phrase listening."},
    {"toggleWake", "Turns voice wake on or off."},
    {"setVoice", "Sets the default voice for later Speak commands that leave Voice blank."},
    {"setRate",
     "Sets the default speaking rate for later Speak commands that leave Rate at default."},
}};

std::optional<std::string> optionalText(const char* text) {
    return text ? std::optional<std::string>(text) : std::nullopt;
}

}  // namespace

std::optional<std::string> SoundEditor::commandHelp(std::int64_t code) {
    switch (code) {
        case 10:
            return "Increase system output volume by 10 (up to 100).";
        case 11:
            return "Decrease system output volume by 10 (down to 1).";
        case 12:
            return "Toggle system mute on or off.";
        case 14:
            return "Set system output volume to 100%.";
        default:
            return std::nullopt;
    }
}

std::optional<std::string> PauseEditor::commandHelp(std::int64_t code) {
    return optionalText(lookUp(pauseHelp, 1, code));
}

std::string InterfaceEditor::commandHelp(std::int64_t code) {
    const char* text = lookUp(interfaceHelp, 0, code);
    return text ? text : "Choose a UI Element command.";
}

std::string QivraCommandsEditor::commandHelp(std::int64_t code) {
    const char* text = lookUp(qivraHelp, 1, code);
    return text ? text : "Choose a Qivra Control command.";
}

std::string FileOperationEditor::commandHelp(std::int64_t code) {
    const char* text = lookUp(fileOperationHelp, 0, code);
    return text ? text : "Choose a file operation.";
}

std::string SpeechEditor::commandHelp(std::string_view name) {
    for (const auto& [command, text] : speechHelp)
        if (command == name) return text;
    return "Choose a speech command.";
}

}  // namespace qivra::editor
