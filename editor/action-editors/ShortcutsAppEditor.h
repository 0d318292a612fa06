#pragma once

#include "editor/action-editors/FormRules.h"

namespace qivra::editor::ShortcutsAppEditor {

// The Shortcuts-app form writes nothing when shown and has no command
// picker; its names come from ShortcutsAppEditorModel. The help line says
// what such a command does on Linux.
FormRules rules();

}  // namespace qivra::editor::ShortcutsAppEditor
