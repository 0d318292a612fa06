// qivra_list_shortcuts, qivra_list_actions and qivra_describe_shortcut: the
// user's automation as plain answers, every trigger told in words, every
// secret-looking command value left out and the text a command types,
// copies or sends told only by its length.
#include <algorithm>

#include "engine/DebugLog.h"
#include "engine/QVEngine.h"
#include "engine/remote/MCPBridge.h"
#include "engine/remote/MCPBridgeArguments.h"
#include "engine/remote/MCPBridgeInspection.h"
#include "models/contexts/AppIdentity.h"
#include "models/keys/KeyCodeMap.h"
#include "platform/text/DecimalText.h"
#include "platform/text/Graphemes.h"

namespace qivra::remote {

using nlohmann::json;

namespace bridge {

namespace {

std::string hotkeyText(const HotkeyTrigger& hotkey, const KeyCodeMap& keys) {
    std::string text;
    for (const auto& stroke : hotkey.allStrokes())
        text += (text.empty() ? "" : " → ") + keys.displayString(stroke.keycode, stroke.modifiers);
    if (hotkey.holdDuration && *hotkey.holdDuration > 0)
        text += " (hold " + platform::shortestDecimalText(*hotkey.holdDuration) + "s)";
    if (hotkey.releaseOnly) text += " (on release)";
    return text;
}

struct TriggerText {
    const KeyCodeMap& keys;

    std::string operator()(const HotkeyTrigger& hotkey) const { return hotkeyText(hotkey, keys); }
    std::string operator()(const DateTrigger& date) const {
        switch (date.schedule) {
            case DateScheduleType::daily:
                return "Daily at " + date.time;
            case DateScheduleType::weekly:
                return "Weekly at " + date.time;
            case DateScheduleType::monthly:
                return "Monthly at " + date.time;
        }
        return "Daily at " + date.time;
    }
    std::string operator()(const AppTrigger& app) const {
        static const char* const events[] = {" launches", " quits", " activates", " deactivates"};
        return "When " + AppIdentity::lastPathComponent(app.applicationPath) +
               events[static_cast<int>(app.eventType)];
    }
    std::string operator()(SystemEventType event) const {
        static const char* const texts[] = {"At login", "On sleep", "On wake", "On shutdown"};
        return texts[static_cast<int>(event)];
    }
    std::string operator()(ContextTriggerMode mode) const {
        return mode == ContextTriggerMode::any ? "When any context becomes active"
                                               : "When its context becomes active";
    }
    std::string operator()(const USBTrigger& usb) const {
        return std::string("USB ") + (usb.usbType == USBTriggerType::wheel ? "wheel" : "button") +
               " on " + usb.productName.value_or("device");
    }
    std::string operator()(CalendarTriggerType kind) const {
        static const char* const texts[] = {"Calendar change", "Reminder change", "Calendar event"};
        return texts[static_cast<int>(kind)];
    }
    std::string operator()(NetworkTriggerType change) const {
        return change == NetworkTriggerType::gained ? "Network connected" : "Network lost";
    }
};

json sanitizeValue(const PlainValue& value, const std::string& path,
                   std::vector<std::string>& removed);

json sanitizeDictionary(const PlainValue::Map& dictionary, const std::string& path,
                        std::vector<std::string>& removed) {
    json result = json::object();
    for (const auto& [key, value] : dictionary) {
        const std::string memberPath = path.empty() ? key : path + "." + key;
        if (DebugLog::isSensitiveKey(key)) {
            removed.push_back(memberPath);
            continue;
        }
        result[key] = sanitizeValue(value, memberPath, removed);
    }
    return result;
}

json sanitizeValue(const PlainValue& value, const std::string& path,
                   std::vector<std::string>& removed) {
    struct Visitor {
        const std::string& path;
        std::vector<std::string>& removed;
        json operator()(const PlainValue::Map& map) const {
            return sanitizeDictionary(map, path, removed);
        }
        json operator()(const PlainValue::Array& array) const {
            json result = json::array();
            for (std::size_t i = 0; i < array.size(); ++i)
                result.push_back(
                    sanitizeValue(array[i], path + "[" + std::to_string(i) + "]", removed));
            return result;
        }
        json operator()(const Bytes& bytes) const {
            return "<" + std::to_string(bytes.size()) + " bytes>";
        }
        json operator()(PlainValue::Null) const { return nullptr; }
        json operator()(const std::string& text) const { return DebugLog::redactSecrets(text); }
        json operator()(bool flag) const { return flag; }
        json operator()(std::int64_t number) const { return number; }
        json operator()(double number) const { return number; }
        json operator()(const PlainValue::Date&) const { return nullptr; }  // never in command data
    };
    return std::visit(Visitor{path, removed}, value.value);
}

}  // namespace

std::string describeTrigger(const TriggerType& trigger, const KeyCodeMap& keys) {
    return std::visit(TriggerText{keys}, trigger);
}

json describeTriggers(const Shortcut& shortcut, const DataStore& store, const KeyCodeMap& keys) {
    json texts = json::array();
    for (const auto& reference : shortcut.launchers)
        if (const auto launcher = store.launcher(reference.launcherID))
            texts.push_back(describeTrigger(launcher->trigger, keys) +
                            (reference.isActive ? "" : " (disabled)"));
    return texts;
}

json creatorNoteDictionary(const ShortcutCreatorNote& note) {
    json dictionary = json::object();
    for (const auto& field : ShortcutCreatorNote::fields())
        dictionary[field.key] = note.text(field.text);
    return dictionary;
}

std::string privateTextByLength(const AnyCodable& value) {
    const std::string text = value.stringValue().value_or(
        json(value).dump(-1, ' ', false, json::error_handler_t::replace));
    const std::size_t length = platform::graphemeCount(text);
    return "\u2039private text, " + std::to_string(length) +
           (length == 1 ? " character\u203A" : " characters\u203A");
}

std::pair<json, std::vector<std::string>> sanitizedActionData(const ActionData& data,
                                                              const ActionPlugin* plugin) {
    PlainValue::Map plain;
    ActionData privateValues;
    for (const auto& [key, value] : data) {
        if (plugin && !DebugLog::isSensitiveKey(key) && plugin->holdsPrivateText(key))
            privateValues.emplace(key, value);
        else
            plain.emplace(key, value.toAny());
    }
    std::vector<std::string> removed;
    json sanitized = sanitizeDictionary(plain, "", removed);
    for (const auto& [key, value] : privateValues)
        sanitized[key] = privateTextByLength(value);
    std::sort(removed.begin(), removed.end());
    return {std::move(sanitized), std::move(removed)};
}

json describeActionReference(const ActionReference& reference, const DataStore& store,
                             const PluginLookup& plugins) {
    const auto action = store.action(reference.actionID);
    if (!action)
        return {{"id", reference.actionID.rawValue},
                {"missing", true},
                {"isActive", reference.isActive}};
    auto [data, removed] = sanitizedActionData(action->data, plugins ? plugins(*action) : nullptr);
    json entry = {{"id", action->id.rawValue},
                  {"name", action->name},
                  {"pluginClass", action->pluginClass},
                  {"isActive", reference.isActive},
                  {"data", std::move(data)}};
    if (!removed.empty()) entry["redactedKeys"] = std::move(removed);
    return entry;
}

}  // namespace bridge

json MCPBridge::listShortcuts() const {
    const auto store = currentDataStore();
    if (!store) return bridge::refusal(bridge::engineMissing);
    json shortcuts = json::array();
    for (const auto& shortcut : store->shortcuts)
        shortcuts.push_back(
            {{"id", shortcut.id.rawValue},
             {"name", shortcut.name},
             {"isActive", shortcut.isActive},
             {"actions", static_cast<std::int64_t>(shortcut.actions.size())},
             {"triggers", static_cast<std::int64_t>(shortcut.launchers.size())},
             {"triggerDescriptions", bridge::describeTriggers(shortcut, *store, keys_)},
             {"contexts", static_cast<std::int64_t>(shortcut.contexts.size())},
             {"hasCreatorNote", !shortcut.creatorNote.isEmpty()}});
    return bridge::countedList("shortcuts", std::move(shortcuts));
}

json MCPBridge::listActions() const {
    const auto store = currentDataStore();
    if (!store) return bridge::refusal(bridge::engineMissing);
    json actions = json::array();
    for (const auto& action : store->actions)
        actions.push_back({{"id", action.id.rawValue},
                           {"name", action.name},
                           {"pluginClass", action.pluginClass}});
    return bridge::countedList("actions", std::move(actions));
}

json MCPBridge::describeShortcut(const json& arguments) const {
    const auto store = currentDataStore();
    if (!store) return bridge::refusal(bridge::engineMissing);
    const auto [shortcut, error] = resolveShortcut(arguments, *store);
    if (!shortcut) return bridge::refusal(*error);
    // Without the engine no plugin says which of its values are private: the
    // stand-alone document is the tests' and headless hosts'.
    const auto engine = liveEngine();
    bridge::PluginLookup plugins;
    if (engine)
        plugins = [&runner = engine->pluginRunner()](const Action& action) {
            return runner.plugin(action);
        };
    json actions = json::array();
    for (const auto& reference : shortcut->actions)
        actions.push_back(bridge::describeActionReference(reference, *store, plugins));
    json contexts = json::array();
    for (const auto& reference : shortcut->contexts)
        if (const auto context = store->context(reference.contextID))
            contexts.push_back({{"id", reference.contextID.rawValue},
                                {"name", context->name},
                                {"isActive", reference.isActive}});
    json answer = {{"id", shortcut->id.rawValue},
                   {"name", shortcut->name},
                   {"isActive", shortcut->isActive},
                   {"repeatCount", shortcut->repeatCount},
                   {"triggerDescriptions", bridge::describeTriggers(*shortcut, *store, keys_)},
                   {"actions", std::move(actions)},
                   {"contexts", std::move(contexts)},
                   {"creatorNoteTrust", creatorNoteTrust}};
    if (!shortcut->creatorNote.isEmpty())
        answer["creatorNote"] = bridge::creatorNoteDictionary(shortcut->creatorNote);
    return answer;
}

}  // namespace qivra::remote
