#include "editor/action-editors/FormRules.h"

#include <algorithm>

#include "editor/action-editors/AIActionEditor.h"
#include "editor/action-editors/AppleScriptEditor.h"
#include "editor/action-editors/ApplicationEditor.h"
#include "editor/action-editors/ClipboardEditor.h"
#include "editor/action-editors/ConditionalEditor.h"
#include "editor/action-editors/DocumentEditor.h"
#include "editor/action-editors/FileOperationEditor.h"
#include "editor/action-editors/FinderWindowEditor.h"
#include "editor/action-editors/FocusModeEditor.h"
#include "editor/action-editors/FolderEditor.h"
#include "editor/action-editors/GenericDataEditor.h"
#include "editor/action-editors/InterfaceEditor.h"
#include "editor/action-editors/JavaScriptEditor.h"
#include "editor/action-editors/KeyShortcutEditor.h"
#include "editor/action-editors/MenuEditor.h"
#include "editor/action-editors/MessageEditor.h"
#include "editor/action-editors/MouseEditor.h"
#include "editor/action-editors/NetworkEditor.h"
#include "editor/action-editors/PauseEditor.h"
#include "editor/action-editors/PreferenceEditor.h"
#include "editor/action-editors/PrintEditor.h"
#include "editor/action-editors/QivraCommandsEditor.h"
#include "editor/action-editors/ShellCommandEditor.h"
#include "editor/action-editors/ShortcutsAppEditor.h"
#include "editor/action-editors/SoundEditor.h"
#include "editor/action-editors/SpeechEditor.h"
#include "editor/action-editors/SystemEditor.h"
#include "editor/action-editors/TextTransformEditor.h"
#include "editor/action-editors/TypeTextEditor.h"
#include "editor/action-editors/URLEditor.h"
#include "editor/action-editors/WebAPIEditor.h"
#include "editor/action-editors/WindowEditor.h"
#include "platform/script/ScriptHost.h"
#include "platform/time/Clock.h"
#include "plugins/input-text-scripts/CommandDateFormatter.h"
#include "plugins/input-text-scripts/CommandParameters.h"
#include "plugins/input-text-scripts/TypeTextPlugin.h"

namespace qivra::editor {

bool FormView::shows(std::string_view row) const {
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

std::string FormView::fieldKey(std::string_view id) const {
    for (const auto& [field, key] : fieldKeys)
        if (field == id) return key;
    return std::string(id);
}

std::string FormView::placeholder(std::string_view id) const {
    for (const auto& [field, text] : placeholders)
        if (field == id) return text;
    return {};
}

const FormRules* formRules(std::string_view form) {
    static const std::vector<std::pair<std::string_view, FormRules>> all{
        {"ShellCommandEditor", ShellCommandEditor::rules()},
        {"AppleScriptEditor", AppleScriptEditor::rules()},
        {"ApplicationEditor", ApplicationEditor::rules()},
        {"ClipboardEditor", ClipboardEditor::rules()},
        {"URLEditor", URLEditor::rules()},
        {"KeyShortcutEditor", KeyShortcutEditor::rules()},
        {"TypeTextEditor", TypeTextEditor::rules()},
        {"SystemEditor", SystemEditor::rules()},
        {"WindowEditor", WindowEditor::rules()},
        {"MouseEditor", MouseEditor::rules()},
        {"SoundEditor", SoundEditor::rules()},
        {"PauseEditor", PauseEditor::rules()},
        {"MessageEditor", MessageEditor::rules()},
        {"InterfaceEditor", InterfaceEditor::rules()},
        {"DocumentEditor", DocumentEditor::rules()},
        {"FinderWindowEditor", FinderWindowEditor::rules()},
        {"FolderEditor", FolderEditor::rules()},
        {"MenuEditor", MenuEditor::rules()},
        {"NetworkEditor", NetworkEditor::rules()},
        {"PreferenceEditor", PreferenceEditor::rules()},
        {"PrintEditor", PrintEditor::rules()},
        {"WebAPIEditor", WebAPIEditor::rules()},
        {"ConditionalEditor", ConditionalEditor::rules()},
        {"FileOperationEditor", FileOperationEditor::rules()},
        {"TextTransformEditor", TextTransformEditor::rules()},
        {"JavaScriptEditor", JavaScriptEditor::rules()},
        {"FocusModeEditor", FocusModeEditor::rules()},
        {"SpeechEditor", SpeechEditor::rules()},
        {"QivraCommandsEditor", QivraCommandsEditor::rules()},
        {"AIActionEditor", AIActionEditor::rules()},
        {"ShortcutsAppEditor", ShortcutsAppEditor::rules()},
        {"GenericDataEditor", GenericDataEditor::rules()},
    };
    for (const auto& [name, rules] : all)
        if (name == form) return &rules;
    return nullptr;
}

namespace forms {

std::vector<FormOption> options(std::initializer_list<std::pair<std::int64_t, const char*>> rows) {
    std::vector<FormOption> result;
    result.reserve(rows.size());
    for (const auto& [value, text] : rows)
        result.push_back(value < 0 ? FormOption{value, {}, true} : FormOption{value, text, false});
    return result;
}

std::optional<std::int64_t> pickedOption(const std::vector<FormOption>& options,
                                         std::int64_t code) {
    for (const auto& option : options)
        if (!option.divider && option.value == code) return code;
    return std::nullopt;
}

std::optional<std::int64_t> integer(const ActionData& data, const char* key) {
    const auto found = data.find(key);
    if (found == data.end()) return std::nullopt;
    return found->second.intValue();
}

ActionData withActionType(ActionData data, std::int64_t code) {
    data["actionType"] = code;
    return data;
}

ActionData withCommand(ActionData data, std::int64_t code, const std::optional<std::string>& name) {
    data["actionType"] = code;
    if (name) data["subAction"] = *name;
    return data;
}

bool present(const ActionData& data, const char* key) {
    return data.find(key) != data.end();
}

std::optional<ActionData> filledActionType(
    const ActionData& data, const std::function<std::int64_t(const ActionData&)>& byName) {
    if (present(data, "actionType")) return std::nullopt;
    const auto older = integer(data, "Action");
    return withActionType(data, older && *older != 0 ? *older : byName(data));
}

std::string selectionHelp(const FormSeams& seams, const char* text) {
    if (seams.scripts) {
        const auto status = seams.scripts->status();
        if (!status.usable()) return status.message;
    }
    return text;
}

void folderOrSelection(FormView& view, std::int64_t code, const FormSeams& seams,
                       const char* folderHelp, const char* selectionText) {
    if (code == 1) {
        view.rows.emplace_back("path");
        view.help = folderHelp;
    } else {
        view.help = selectionHelp(seams, selectionText);
    }
}

std::optional<ActionData> writesNothing(const ActionData&, const FormSeams&) {
    return std::nullopt;
}

std::int64_t numberOrOlderAction(const ActionData& data) {
    return plugins::firstInteger(data, {"actionType", "Action"}).value_or(1);
}

std::string dateExample(const ActionData& data, const FormSeams& seams) {
    if (!seams.clock) return {};
    return "Example: " +
           plugins::CommandDateFormatter::string(
               seams.clock->now(), plugins::TypeTextPlugin::dateFormatForEditing(data));
}

std::int64_t scriptRunMode(const ActionData& data, const CodeResolver& pluginMode) {
    const auto stored = integer(data, "actionType");
    if (stored != 0) return pluginMode(data);
    // 0 is no mode unless a name the plugin knows decides.
    constexpr std::int64_t probe = 3;
    return pluginMode(withActionType(data, probe)) == probe ? 0 : pluginMode(data);
}

FormRules scriptFormRules(ScriptForm form) {
    auto mode = [resolve = form.pluginMode](const ActionData& data) {
        return scriptRunMode(data, resolve);
    };
    FormRules rules;
    rules.normalized = [mode](const ActionData& data, const FormSeams&) {
        const auto current = mode(data);
        return normalizedCommandKeys(data, mode, current, runModeName(current));
    };
    rules.view = [mode, form](const ActionData& data, const FormSeams& seams) {
        FormView view;
        view.options = options({{1, form.textOption}, {2, form.fileOption}});
        const auto current = mode(data);
        view.picked = pickedOption(view.options, current);
        view.rows.emplace_back(current == 1 ? form.textKey : "scriptPath");
        view.rows.insert(view.rows.end(), form.alwaysRows.begin(), form.alwaysRows.end());
        if (form.note) view.note = form.note(seams);
        return view;
    };
    rules.pick = [](const ActionData& data, std::int64_t value) {
        auto map = withActionType(data, value);
        map["subAction"] = runModeName(value);
        return map;
    };
    return rules;
}

}  // namespace forms

}  // namespace qivra::editor
