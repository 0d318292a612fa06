#pragma once

#include "editor/action-editors/FormRules.h"

namespace qivra::editor::AIActionEditor {

// The language-model form: its picker is the provider (0 OpenAI,
// 1 Anthropic, 2 a local server), matched exactly as stored; showing writes
// "provider" = "openai" only where it holds no text. The key row is
// write-only (ActionDataModel::aiKeyField); the local provider shows the
// endpoint instead, with the local server's default while none is stored.
FormRules rules();

}  // namespace qivra::editor::AIActionEditor
