#include "editor/action-editors/CommandCodeTables.h"

#include <array>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "editor/action-editors/ParameterBindings.h"

namespace qivra::editor {

namespace {

using NameTable =
    std::initializer_list<std::pair<std::int64_t, std::initializer_list<const char*>>>;

// The code of the first row naming "subAction" exactly, else the integer
// reading of "actionType", else `fallback`.
std::int64_t codeFromNames(const ActionData& data, NameTable table, std::int64_t fallback) {
    const auto name = readString(data, "subAction", "");
    for (const auto& [code, names] : table)
        for (std::string_view candidate : names)
            if (candidate == name) return code;
    return readInt(data, "actionType", fallback);
}

}  // namespace

std::string InterfaceEditor::subActionName(std::int64_t code) {
    static constexpr std::array<const char*, 8> names{"press",  "setText", "toggle", "radio",
                                                      "slider", "click",   "read",   "wait"};
    if (code < 0 || code >= static_cast<std::int64_t>(names.size())) return names[0];
    return names[static_cast<std::size_t>(code)];
}

std::int64_t MenuEditor::commandIndex(const ActionData& data) {
    return codeFromNames(
        data, {{1, {"fullBar", "menu", "fullMenuBar"}}, {2, {"submenu"}}, {3, {"click", "item"}}},
        3);
}

std::int64_t PreferenceEditor::commandIndex(const ActionData& data) {
    return codeFromNames(
        data,
        {{1, {"openPane", "open", "pane", "openSettingsPane"}},
         {2, {"menu", "settingsMenu", "showMenu", "showSettingsMenu"}},
         {3, {"thirdParty", "prefApp", "prefPane", "openPrefApp", "openThirdParty"}}},
        1);
}

}  // namespace qivra::editor
