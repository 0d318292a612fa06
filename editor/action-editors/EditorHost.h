#pragma once

#include <string_view>

namespace qivra::editor {

// The form that edits a command, chosen by its plugin class.
struct EditorForm {
    // The form's name ("TypeTextEditor", ..., "GenericDataEditor").
    std::string_view name;
    // True for the one form that edits the whole command (its name too);
    // every other form edits only the parameter map.
    bool bindsWholeAction = false;

    bool operator==(const EditorForm&) const = default;
};

// Exact, case-sensitive match on the thirty-one plugin classes; anything
// else (empty, another letter case) gets the generic key and value form.
EditorForm editorForm(std::string_view pluginClass);

}  // namespace qivra::editor
