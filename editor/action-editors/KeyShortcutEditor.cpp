#include "editor/action-editors/KeyShortcutEditor.h"

#include "plugins/input-text-scripts/KeyShortcutPlugin.h"

namespace qivra::editor::KeyShortcutEditor {

namespace {

using plugins::KeyShortcutPlugin;

constexpr const char* testNote = " Test sends the key to the app you were using before Qivra.";

std::string explanation(std::int64_t code) {
    switch (code) {
        case 2:
            return "Press holds the keys down until a Release Key command lets go (useful for "
                   "Ctrl+click or Shift+drag).";
        case 3:
            return "Release lets go of keys held by an earlier Press Key command.";
        default:
            return "Type presses and releases the key once, like tapping it on the keyboard.";
    }
}

std::uint64_t storedModifiers(const ActionData& data) {
    return readUint(data, KeyShortcutPlugin::Keys::modifiers, 0);
}

}  // namespace

std::int64_t currentCommand(const ActionData& data) {
    return actionTypeValue(data);
}

std::optional<ActionData> normalizeCommand(const ActionData& data) {
    using Keys = KeyShortcutPlugin::Keys;
    const auto resolved = KeyShortcutPlugin::resolve(data);
    auto copy = data;
    copy[Keys::actionType] = resolved.actionType;
    copy[Keys::keycode] = resolved.keycode.value_or(0);
    copy[Keys::modifiers] = static_cast<std::int64_t>(resolved.modifiers);
    copy[Keys::hasKey] = resolved.hasKey();
    for (const char* older : {Keys::command, Keys::shift, Keys::option, Keys::control,
                              Keys::capsLock, Keys::function, "keyDown", "keyUp"})
        copy.erase(older);
    if (copy == data) return std::nullopt;
    return copy;
}

bool hasModifier(const ActionData& data, std::uint64_t mask) {
    return (storedModifiers(data) & mask) != 0;
}

ActionData withModifier(ActionData data, std::uint64_t mask, bool on) {
    const auto old = storedModifiers(data);
    data[KeyShortcutPlugin::Keys::modifiers] =
        static_cast<std::int64_t>(on ? (old | mask) : (old & ~mask));
    return data;
}

FormRules rules() {
    FormRules rules;
    rules.normalized = [](const ActionData& data, const FormSeams&) {
        return normalizeCommand(data);
    };
    rules.view = [](const ActionData& data, const FormSeams&) {
        FormView view;
        view.options = forms::options({{1, "Type Key (press + release)"},
                                       {2, "Press Key (down only)"},
                                       {3, "Release Key (up only)"}});
        const auto code = currentCommand(data);
        view.picked = forms::pickedOption(view.options, code);
        view.help = explanation(view.picked.value_or(1)) + testNote;
        view.rows = {"key", "modifiers"};
        return view;
    };
    rules.pick = [](const ActionData& data, std::int64_t value) {
        return forms::withActionType(data, value);
    };
    return rules;
}

}  // namespace qivra::editor::KeyShortcutEditor
