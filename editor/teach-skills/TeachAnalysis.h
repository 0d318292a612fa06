#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "coach/core/CoachConfig.h"
#include "editor/teach-skills/TeachRecords.h"
#include "platform/time/LocalCalendar.h"

namespace qivra::editor {

// The model's side of teaching: the prompt written from a recording, the
// model asked, and the reply read back. Pure functions, any thread.

// The prompt for `events`: what was recorded, the plugins worth proposing on
// this system and the exact reply format. Times are shown as HH:mm:ss where
// `where` says (the user's zone by default).
std::string teachPrompt(const std::vector<TeachEvent>& events,
                        const platform::DateSettings& where = {});

// The model teaching asks of `config`'s provider: a small fast one per
// provider, whatever the coach settings chose, except for a custom endpoint,
// which gets the chosen one.
std::string teachModel(const tovira::CoachConfig& config);

// Whether `config` can be asked at all: a key, a provider that needs none,
// or a custom endpoint.
bool hasUsableProvider(const tovira::CoachConfig& config);

// The model's reply as a suggestion; nothing unless it is a JSON object
// (fences of three backticks and "json" removed) with a text "name" and at
// least one command with a text "pluginType" and "name". Command data keeps
// texts, numbers and booleans; integers beyond 64 bits become doubles;
// nested values are dropped. Replies nested deeper than a JSON reader should
// follow are refused unread.
std::optional<ShortcutSuggestion> parseSuggestion(std::string_view reply);

}  // namespace qivra::editor
