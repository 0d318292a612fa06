#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/AnyCodable.h"
#include "platform/pointer/ScreenPoint.h"
#include "platform/random/Uuid.h"
#include "platform/time/Clock.h"

namespace qivra::editor {

// What teaching by demonstration records and proposes. In memory only: none
// of these is written to disk.

// One recorded action of the user in another application.
struct TeachEvent {
    enum class EventType { click, rightClick, keystroke, keyCombo, typedText, appSwitch, scroll };

    platform::Uuid id = platform::Uuid::random();
    // For typed text, the time of the first key of the run.
    platform::TimePoint timestamp{};
    EventType type = EventType::click;
    // The application the action went to; "Unknown" when none is named.
    std::string appName;
    // Its desktop-file id; none for typed text.
    std::optional<std::string> bundleIdentifier;
    // Clicks only: what accessibility tells of the element under the pointer.
    std::optional<std::string> windowTitle;
    std::optional<std::string> elementRole;
    std::optional<std::string> elementTitle;
    std::optional<std::string> elementDescription;
    std::optional<std::string> elementIdentifier;
    // Labels of the element and its ancestors, outermost first, at most six.
    std::vector<std::string> elementPath;
    std::optional<platform::ScreenPoint> point;
    // Key combination: the key; typed text: the text, with line breaks and
    // tabs written as \n and \t.
    std::optional<std::string> keyString;
    // Key combination: the modifier symbols.
    std::optional<std::string> modifiers;

    // The one line an event row shows.
    std::string summary() const;
};

// "Click", "Right Click", "Keystroke", "Key Combo", "Typed Text",
// "App Switch", "Scroll".
std::string_view rawValue(TeachEvent::EventType type);
// Exactly those seven texts; nothing for any other.
std::optional<TeachEvent::EventType> teachEventTypeFromRaw(std::string_view raw);

// The label a click names its element by: title, else description, else
// role (the first present, even when empty), else `fallback`.
std::string elementLabel(const TeachEvent& event, std::string_view fallback);

// One command the model proposed. Its data holds only texts, integers,
// doubles and booleans; the plugin class is taken as the model wrote it.
struct ActionSuggestion {
    platform::Uuid id = platform::Uuid::random();
    std::string pluginType;
    std::string name;
    AnyCodableMap data;
    std::string description;
};

// The model's proposal: a shortcut of at least one command.
struct ShortcutSuggestion {
    platform::Uuid id = platform::Uuid::random();
    std::string name;
    std::string description;
    std::vector<ActionSuggestion> actions;
    std::optional<std::string> suggestedContext;
    std::optional<std::string> suggestedTriggerDescription;
};

// Where an analysis stands; an error carries the message the user sees.
struct TeachAnalysisState {
    enum class Phase { idle, analyzing, complete, error };
    Phase phase = Phase::idle;
    std::string message;

    static TeachAnalysisState error(std::string message) {
        return {Phase::error, std::move(message)};
    }
    bool operator==(const TeachAnalysisState&) const = default;
};

}  // namespace qivra::editor
