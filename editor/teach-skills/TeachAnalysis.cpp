#include "editor/teach-skills/TeachAnalysis.h"

#include <nlohmann/json.hpp>

#include "platform/text/Joined.h"
#include "platform/text/JsonNesting.h"
#include "platform/text/Trim.h"

namespace qivra::editor {

namespace {

using Provider = tovira::CoachConfig::Provider;
using Type = TeachEvent::EventType;

constexpr std::string_view promptHeader =
    "You are Qivra Pro's automation assistant. The user recorded themselves performing a task "
    "on their Linux desktop. Analyze their actions and suggest a Qivra shortcut to automate this "
    "workflow.\n"
    "\n"
    "## Recorded Events\n"
    "\n";

constexpr std::string_view promptTail = R"(

## Available Qivra Action Plugins

- KeyboardShortcut: Types text into the frontmost app. data: {"text": "string to type", "source": "direct"}
- KeyShortcut: Simulates a key press or shortcut. data: {"keycode": int, "modifiers": int_bitmask}
- ApplicationShortcut: Launch/quit/switch apps. data: {"actionType": 1_launch_2_quit_3_toggle, "applicationPath": "/usr/share/applications/org.gnome.Calculator.desktop"}
- ClipboardShortcut: Clipboard ops. data: {"actionType": 1_copy_2_paste_3_clear}
- CommandShortcut: Runs a shell command. data: {"command": "shell command"}
- MenuShortcut: Activates a menu item by path. data: {"menuPath": "File > Save As..."}
- MouseShortcut: Mouse actions. data: {"actionType": 1_click_2_double_3_right, "x": int, "y": int}
- PauseShortcut: Waits. data: {"duration": float_seconds}
- URLShortcut: Opens a URL. data: {"url": "https://..."}
- WindowShortcut: Window management. data: {"actionType": 1_minimize_2_zoom_3_close}
- InterfaceShortcut: Clicks a UI element via accessibility. data: {"role": "AXRole", "title": "element title", "path": "App > Window > Element"}
- TextTransformAction: Text transforms. data: {"transform": "uppercase/lowercase/trim/regex", "pattern": "...", "replacement": "..."}
- FileOperationAction: File ops. data: {"operation": "copy/move/rename", "sourcePath": "...", "destPath": "..."}

## Instructions

1. Identify what the user was trying to accomplish (the intent).
2. Choose the best Qivra action plugins to automate this workflow.
3. Prefer high-level actions (MenuShortcut, KeyShortcut) over raw mouse coordinates when possible.
4. If the user opened an app, use ApplicationShortcut. If they used a menu, use MenuShortcut. If they typed a URL, use URLShortcut.
5. Suggest a descriptive shortcut name and a trigger (e.g., "Hotkey: Control+Option+S").

Return ONLY valid JSON with this exact structure (no markdown, no backticks, no explanation):

{
  "name": "Short descriptive name",
  "description": "One sentence explaining what this shortcut does",
  "actions": [
    {
      "pluginType": "ExactPluginClassName",
      "name": "Action display name",
      "data": {},
      "description": "What this action does"
    }
  ],
  "suggestedTrigger": "Hotkey: Control+Option+Letter",
  "suggestedContext": "any"
})";

// Deeper replies are refused before the JSON reader recurses into them.
constexpr std::size_t maxReplyNesting = 64;

std::string eventLine(const TeachEvent& event, const platform::DateSettings& where) {
    const std::string key = event.keyString.value_or("?");
    std::string part;
    switch (event.type) {
        case Type::click:
        case Type::rightClick: {
            part =
                std::string(rawValue(event.type)) + ": \"" + elementLabel(event, "unknown") + "\"";
            if (event.elementRole) part += " (" + *event.elementRole + ")";
            if (event.windowTitle) part += " in window \"" + *event.windowTitle + "\"";
            part += " in " + event.appName;
            if (!event.elementPath.empty())
                part += " [path: " + platform::joined(event.elementPath, " > ") + "]";
            break;
        }
        case Type::keystroke:
            part = "Keystroke: " + key + " in " + event.appName;
            break;
        case Type::keyCombo:
            part = "Key Combo: " + event.modifiers.value_or("") + key + " in " + event.appName;
            break;
        case Type::typedText:
            part = "Typed Text: \"" + event.keyString.value_or("") + "\" in " + event.appName;
            break;
        case Type::appSwitch:
            part = "App Switch: " + event.appName;
            break;
        case Type::scroll:
            part = "Scroll in " + event.appName;
            break;
    }
    return "[" + platform::LocalCalendar::format("HH:mm:ss", event.timestamp, where) + "] " + part;
}

void eraseAll(std::string& text, std::string_view what) {
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at))
        text.erase(at, what.size());
}

std::optional<AnyCodable> dataValue(const nlohmann::json& value) {
    if (value.is_string()) return AnyCodable(value.get<std::string>());
    if (value.is_number_integer()) {
        if (value.is_number_unsigned() &&
            value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            return AnyCodable(value.get<double>());
        return AnyCodable(value.get<std::int64_t>());
    }
    if (value.is_number()) return AnyCodable(value.get<double>());
    if (value.is_boolean()) return AnyCodable(value.get<bool>());
    return std::nullopt;
}

std::optional<std::string> textField(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

}  // namespace

std::string teachPrompt(const std::vector<TeachEvent>& events,
                        const platform::DateSettings& where) {
    std::vector<std::string> lines;
    lines.reserve(events.size());
    for (const auto& event : events)
        lines.push_back(eventLine(event, where));
    return std::string(promptHeader) + platform::joined(lines, "\n") + std::string(promptTail);
}

std::string teachModel(const tovira::CoachConfig& config) {
    switch (config.provider) {
        case Provider::apple:
            return "system-default";
        case Provider::openai:
            return "gpt-4o-mini";
        case Provider::anthropic:
            return "claude-3-5-haiku-20241022";
        case Provider::gemini:
            return "gemini-2.0-flash";
        case Provider::local:
            return "gemma3:4b";
        case Provider::custom:
            break;
    }
    return config.resolvedModel();
}

bool hasUsableProvider(const tovira::CoachConfig& config) {
    return !config.apiKey.empty() || config.provider == Provider::apple ||
           config.provider == Provider::local ||
           (config.provider == Provider::custom &&
            !platform::trimmedWhitespace(config.customEndpoint).empty());
}

std::optional<ShortcutSuggestion> parseSuggestion(std::string_view reply) {
    std::string text(reply);
    eraseAll(text, "```json");
    eraseAll(text, "```");
    text = platform::trimmedWhitespace(text);
    if (platform::jsonNestsDeeperThan(text, maxReplyNesting)) return std::nullopt;
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    const auto name = textField(json, "name");
    if (!name) return std::nullopt;

    ShortcutSuggestion suggestion;
    suggestion.name = *name;
    suggestion.description = textField(json, "description").value_or("");
    suggestion.suggestedTriggerDescription = textField(json, "suggestedTrigger");
    suggestion.suggestedContext = textField(json, "suggestedContext");
    if (const auto actions = json.find("actions"); actions != json.end() && actions->is_array()) {
        for (const auto& object : *actions) {
            if (!object.is_object() || object.empty()) continue;
            const auto pluginType = textField(object, "pluginType");
            const auto actionName = textField(object, "name");
            if (!pluginType || !actionName) continue;
            ActionSuggestion action;
            action.pluginType = *pluginType;
            action.name = *actionName;
            action.description = textField(object, "description").value_or("");
            if (const auto data = object.find("data"); data != object.end() && data->is_object())
                for (const auto& [key, value] : data->items())
                    if (auto converted = dataValue(value)) action.data.emplace(key, *converted);
            suggestion.actions.push_back(std::move(action));
        }
    }
    if (suggestion.actions.empty()) return std::nullopt;
    return suggestion;
}

}  // namespace qivra::editor
