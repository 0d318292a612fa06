#pragma once

#include "editor/action-editors/FormRules.h"

namespace qivra::editor::AIActionEditor {

// The language-model form: its picker is the provider (0 OpenAI,
// 1 Anthropic, 2 a local server), matched exactly as stored; showing writes
// "provider" = "openai" only where it holds no text. The key row is
// write-only (ActionDataModel::aiKeyField); the local provider shows the
// endpoint instead, with the local server's default while none is stored.
FormRules rules();

// The temperature slider's value written as the form's steps: a tenth,
// from 0 to 2 (a slider's value carries rounding noise, 0.30000000000000004).
ActionData setTemperature(ActionData data, double value);

}  // namespace qivra::editor::AIActionEditor
