#pragma once

#include "editor/action-editors/FormRules.h"

namespace qivra::editor::TextTransformEditor {

// The text transform form: the transform is the integer "actionType" (0
// when it holds none); rows "input" (only while "useClipboard" is false or
// 0), "pattern" (0, 16), "replacement" (0). A pick writes "actionType"
// alone; showing writes nothing.
FormRules rules();

}  // namespace qivra::editor::TextTransformEditor
