// Reads arbitrary JSON as a command's parameter map and runs the editor's
// normalisations over it (the mouse form's, the command-code and run-mode
// ones with the built plugins' resolvers, and every command form's). None
// may crash, a second normalisation of the result must write nothing (or,
// for the forms that write on every showing, the same map), and no form but
// the key form may drop a key.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "editor/action-editors/CommandCodes.h"
#include "editor/action-editors/FormRules.h"
#include "editor/action-editors/MouseMovements.h"
#include "models/commands/Action.h"
#include "models/json/Coding.h"
#include "plugins/input-text-scripts/CommandParameters.h"
#include "plugins/input-text-scripts/PausePlugin.h"
#include "plugins/input-text-scripts/QivraPlugin.h"
#include "tests/editor/CountedData.h"

namespace {

using namespace qivra;
using namespace qivra::editor;

using Form = testing::CountedData;

template <class Normalize>
void twice(const ActionData& start, Normalize normalize) {
    Form form{start};
    normalize(form);
    Form again{form.data};
    normalize(again);
    if (again.writes != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    ActionData data;
    try {
        data = coding::decodeValue<ActionData>(
            coding::parseJson(std::string_view(reinterpret_cast<const char*>(bytes), size)));
    } catch (const DecodingError&) {
        return 0;
    }
    twice(data, [](Form& form) {
        MouseMovements movements(form.binding());
        movements.normalizeCommand();
    });
    twice(data, [](Form& form) {
        normalizeCommandKeys(form.binding(), plugins::QivraPlugin::resolvedActionType,
                             plugins::QivraPlugin::subAction);
    });
    twice(data, [](Form& form) {
        normalizeCommandKeys(form.binding(), plugins::PausePlugin::resolvedActionType,
                             plugins::PausePlugin::subAction);
    });
    twice(data, [](Form& form) { normalizeRunMode(form.binding(), plugins::commandNumber); });
    for (const char* name :
         {"ShellCommandEditor",  "AppleScriptEditor",   "ApplicationEditor", "ClipboardEditor",
          "URLEditor",           "KeyShortcutEditor",   "TypeTextEditor",    "SystemEditor",
          "WindowEditor",        "MouseEditor",         "WebAPIEditor",      "ConditionalEditor",
          "FileOperationEditor", "TextTransformEditor", "JavaScriptEditor",  "FocusModeEditor",
          "SpeechEditor",        "QivraCommandsEditor", "AIActionEditor",    "ShortcutsAppEditor",
          "GenericDataEditor"}) {
        const FormRules& rules = *formRules(name);
        const auto written = rules.normalized(data, {});
        const auto shown = written.value_or(data);
        if (rules.normalized(shown, {})) std::abort();
        if (std::string_view(name) != "KeyShortcutEditor")
            for (const auto& [key, value] : data)
                if (!shown.contains(key)) std::abort();
        rules.view(shown, {});
        for (const auto& option : rules.view(shown, {}).options)
            rules.pick(shown, option.value);
    }
    // Forms that write on every showing: a second showing writes the same
    // map, except that a sound code outside the table, written with "play",
    // becomes the sound it now names once.
    for (const char* name : {"SoundEditor", "PauseEditor", "MessageEditor", "InterfaceEditor",
                             "DocumentEditor", "FinderWindowEditor", "FolderEditor", "MenuEditor",
                             "NetworkEditor", "PreferenceEditor", "PrintEditor"}) {
        const FormRules& rules = *formRules(name);
        const auto shown = rules.normalized(data, {}).value_or(data);
        const auto second = rules.normalized(shown, {}).value_or(shown);
        if (second != shown && std::string_view(name) != "SoundEditor") std::abort();
        if (rules.normalized(second, {}).value_or(second) != second) std::abort();
        for (const auto& [key, value] : data)
            if (!second.contains(key)) std::abort();
        for (const auto& option : rules.view(second, {}).options) {
            const auto picked = rules.pick(second, option.value);
            for (const auto& [key, value] : second)
                if (!picked.contains(key)) std::abort();
        }
    }
    return 0;
}
