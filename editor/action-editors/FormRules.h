#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/action-editors/CommandCodes.h"
#include "models/commands/Action.h"

namespace qivra {
class HotkeyRecordingState;
class KeyCodeMap;
}  // namespace qivra
namespace qivra::editor {
class AlertModel;
}
namespace qivra::plugins {
struct AXFrame;
}
namespace qivra::platform {
class Clock;
class LocationOverlay;
class Screen;
class RecorderKeys;
class Workspace;
class ScriptHost;
class SettingsOpener;
class SystemShortcutsRunner;
class BackgroundQueue;
}  // namespace qivra::platform

namespace qivra::editor {

// One entry of a form's "Command:" picker; a divider is a disabled row.
struct FormOption {
    std::int64_t value = 0;
    std::string text;
    bool divider = false;

    bool operator==(const FormOption&) const = default;
};

// What a form shows for the current parameters: the ids of its visible
// rows (in form order), its picker's options and choice (none when the
// current code is no option), the help line under the picker, and the keys
// fields bind to where that depends on the parameters (field id, key), and
// a note of the form's own where it has one (a caption that depends on the
// system, a seam's refusal).
struct FormView {
    std::vector<std::string> rows;
    std::vector<FormOption> options;
    std::optional<std::int64_t> picked;
    std::string help;
    std::string note;
    std::vector<std::pair<std::string, std::string>> fieldKeys;
    // Placeholders that depend on the parameters (field id, text).
    std::vector<std::pair<std::string, std::string>> placeholders;
    // The text options of a form's second picker (sound names, settings
    // panes), read afresh with every view.
    std::vector<std::string> choices;
    // Texts the form computes for a field (field id, text): a slider's
    // printed value, a field's text while its key is missing.
    std::vector<std::pair<std::string, std::string>> values;

    bool shows(std::string_view row) const;
    // The key the field `id` binds to, or `id` itself.
    std::string fieldKey(std::string_view id) const;
    // The placeholder of the field `id`, or empty.
    std::string placeholder(std::string_view id) const;
};

// The seams some forms read while shown; each may be absent (tests, a
// program without them): then that part is skipped.
struct FormSeams {
    // Desktop entries, for the URL form's application names.
    const platform::Workspace* workspace = nullptr;
    // The user-script status, for the AppleScript form's note.
    const platform::ScriptHost* scripts = nullptr;
    // Now, for the date examples.
    const platform::Clock* clock = nullptr;
    // The key form's recorder: the editor window's keys and its alerts.
    platform::RecorderKeys* recorderKeys = nullptr;
    HotkeyRecordingState* recording = nullptr;
    const KeyCodeMap* keys = nullptr;
    AlertModel* alerts = nullptr;
    // The mouse form's location picker: the overlay, the displays, and the
    // frame of the window coordinate system 2 or 3 measures from.
    platform::LocationOverlay* overlay = nullptr;
    const platform::Screen* screen = nullptr;
    std::function<std::optional<plugins::AXFrame>(std::int64_t)> targetWindowFrame = {};
    // The sound form's folders (platform::systemSoundFolders).
    std::vector<std::filesystem::path> soundFolders = {};
    // The settings form's panes: those this desktop can show.
    const platform::SettingsOpener* settings = nullptr;
    // The Shortcuts form's names, listed on `background` (the program may block).
    platform::SystemShortcutsRunner* shortcuts = nullptr;
    platform::BackgroundQueue* background = nullptr;
};

// The rules of one form, pure functions over the parameter map:
//   normalized: the map to write when the form is shown, or nothing (a map
//               already in the form's shape gives nothing, so a second
//               showing writes nothing);
//   view:       what the form shows;
//   pick:       the map after the user picks `value` in the picker.
struct FormRules {
    std::function<std::optional<ActionData>(const ActionData&, const FormSeams&)> normalized;
    std::function<FormView(const ActionData&, const FormSeams&)> view;
    std::function<ActionData(const ActionData&, std::int64_t)> pick;
};

// The rules of the form named `form` ("ShellCommandEditor", ...), or none
// for a form without them.
const FormRules* formRules(std::string_view form);

// Helpers the forms share.
namespace forms {
// Options from (value, text) rows; a row with a negative value is a divider.
std::vector<FormOption> options(std::initializer_list<std::pair<std::int64_t, const char*>> rows);
// Options from a table of rows with `code` and `label` (code < 0: divider).
template <class Table>
std::vector<FormOption> tableOptions(const Table& table) {
    std::vector<FormOption> result;
    for (const auto& row : table)
        result.push_back(row.code < 0 ? FormOption{row.code, {}, true}
                                      : FormOption{row.code, row.label, false});
    return result;
}
// `code` when some option carries it, else nothing.
std::optional<std::int64_t> pickedOption(const std::vector<FormOption>& options, std::int64_t code);
// The integer reading of `key`, when the key holds one.
std::optional<std::int64_t> integer(const ActionData& data, const char* key);
// The map with "actionType" = `code` as an int, nothing else changed.
ActionData withActionType(ActionData data, std::int64_t code);
// A picked command: "actionType" = `code` and, when it has one, its name
// under "subAction".
ActionData withCommand(ActionData data, std::int64_t code, const std::optional<std::string>& name);
// True when `key` holds any value.
bool present(const ActionData& data, const char* key);
// A form whose picker writes "actionType" alone, shown: nothing when
// "actionType" holds any value; else the older "Action" when it holds a
// non-zero number (the plugins read it next), else `byName` of the map.
std::optional<ActionData> filledActionType(
    const ActionData& data, const std::function<std::int64_t(const ActionData&)>& byName);
// The help line of a command that needs the file manager's selection:
// `text`, or the script host's refusal where it cannot give the selection.
std::string selectionHelp(const FormSeams& seams, const char* text);
// The forms of a named folder (command 1) or the file manager's selection:
// for 1 the "path" row and `folderHelp`, else selectionHelp().
void folderOrSelection(FormView& view, std::int64_t code, const FormSeams& seams,
                       const char* folderHelp, const char* selectionText);
// The normalisation of a form that writes nothing when shown.
std::optional<ActionData> writesNothing(const ActionData& data, const FormSeams& seams);
// "actionType", else the older "Action", else 1: the commands of plugins that
// read their number so.
std::int64_t numberOrOlderAction(const ActionData& data);

// "Example: " and now in the date format the map shows (the typing
// plugin's reading for editing); empty without a clock.
std::string dateExample(const ActionData& data, const FormSeams& seams);

// The two script forms (typed text or a file): the run mode as the plugin
// (`pluginMode`) reads it, except that a stored "actionType" 0 without a
// known name shows as no mode; showing writes the mode and its name when
// "actionType" does not read as it.
std::int64_t scriptRunMode(const ActionData& data, const CodeResolver& pluginMode);
struct ScriptForm {
    CodeResolver pluginMode;
    const char* textOption;
    const char* fileOption;
    // The key of the text box ("command", "script").
    const char* textKey;
    // Rows shown in both modes.
    std::vector<std::string> alwaysRows;
    std::function<std::string(const FormSeams&)> note;
};
FormRules scriptFormRules(ScriptForm form);
}  // namespace forms

}  // namespace qivra::editor
