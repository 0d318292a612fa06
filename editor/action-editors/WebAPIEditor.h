#pragma once

#include "editor/action-editors/FormRules.h"

namespace qivra::editor::WebAPIEditor {

// The HTTP request form: its method buttons are the options 0 to 4 (the
// plugin's methods in order), the one stored exactly as listed checked, none
// for another text; a pick writes the method's name. Showing writes nothing.
FormRules rules();

}  // namespace qivra::editor::WebAPIEditor
