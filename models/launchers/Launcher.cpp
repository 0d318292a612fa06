#include "models/launchers/Launcher.h"

#include "models/keys/KeyCodeMap.h"
#include "models/launchers/HotkeyCombination.h"

namespace qivra {

namespace {

// Reads the payload of alternative I when `name` is its case.
template <std::size_t I = 0>
TriggerType decodeCase(const Json& in, std::string_view name) {
    if constexpr (I < triggerCaseNames.size()) {
        if (name == triggerCaseNames[I])
            return TriggerType(
                std::in_place_index<I>,
                coding::payload<std::variant_alternative_t<I, TriggerType>>(in, name));
        return decodeCase<I + 1>(in, name);
    } else {
        throw DecodingError("", "Invalid number of keys found, expected one.");
    }
}

template <class E>
std::string_view labelOf(E value, std::initializer_list<std::pair<E, std::string_view>> labels) {
    for (const auto& [key, label] : labels)
        if (key == value) return label;
    return {};
}

std::string hotkeyLabel(const HotkeyTrigger& hotkey, const KeyCodeMap& keys) {
    return hotkeyCombination(hotkey, keys) + (hotkey.releaseOnly ? " (key up)" : " (key down)");
}

}  // namespace

std::string hotkeyCombination(const HotkeyTrigger& hotkey, const KeyCodeMap& keys) {
    // With no modifiers the key code may be a packed combination.
    return hotkey.modifiers != 0 ? keys.displayString(hotkey.keycode, hotkey.modifiers)
                                 : keys.displayString(KeyCodeMap::extractKeycode(hotkey.keycode),
                                                      KeyCodeMap::extractModifiers(hotkey.keycode));
}

std::string menuDisplayName(const TriggerType& trigger, const KeyCodeMap& keys) {
    struct Labeler {
        const KeyCodeMap& keys;
        std::string operator()(const HotkeyTrigger& hotkey) const {
            return hotkeyLabel(hotkey, keys);
        }
        std::string operator()(const DateTrigger&) const { return "Date/Time"; }
        std::string operator()(const AppTrigger&) const { return "Application"; }
        std::string operator()(SystemEventType event) const {
            return std::string(labelOf(event, {{SystemEventType::boot, "After Startup"},
                                               {SystemEventType::sleep, "Before Sleep"},
                                               {SystemEventType::wake, "After Wake From Sleep"},
                                               {SystemEventType::shutdown, "Before Shutdown"}}));
        }
        std::string operator()(ContextTriggerMode mode) const {
            return mode == ContextTriggerMode::any ? "At Each Activation" : "At First Activation";
        }
        std::string operator()(const USBTrigger&) const { return "USB Device"; }
        std::string operator()(CalendarTriggerType change) const {
            return std::string(
                labelOf(change, {{CalendarTriggerType::calendar, "Any Calendar Changed"},
                                 {CalendarTriggerType::toDo, "Any To Do Changed"},
                                 {CalendarTriggerType::event, "Any Event Changed"}}));
        }
        std::string operator()(NetworkTriggerType change) const {
            return change == NetworkTriggerType::gained ? "Gained Access" : "Lost Access";
        }
    };
    return std::visit(Labeler{keys}, trigger);
}

void encodeFields(coding::Fields& out, const AppTrigger& trigger) {
    coding::put(out, "eventType", trigger.eventType);
    coding::put(out, "applicationPath", trigger.applicationPath);
}

void decodeFields(coding::FieldReader& in, AppTrigger& trigger) {
    in.required("eventType", trigger.eventType);
    in.required("applicationPath", trigger.applicationPath);
}

void from_json(const Json& in, AppTrigger& trigger) {
    coding::readFields(in, trigger);
}

void encodeFields(coding::Fields& out, const USBTrigger& trigger) {
    coding::put(out, "usbType", trigger.usbType);
    coding::put(out, "vendorID", trigger.vendorID);
    coding::put(out, "productID", trigger.productID);
    coding::putIfPresent(out, "productName", trigger.productName);
    coding::putIfPresent(out, "cookie", trigger.cookie);
    coding::putIfPresent(out, "modifiers", trigger.modifiers);
    coding::putIfPresent(out, "params", trigger.params);
}

void decodeFields(coding::FieldReader& in, USBTrigger& trigger) {
    in.required("usbType", trigger.usbType);
    in.required("vendorID", trigger.vendorID);
    in.required("productID", trigger.productID);
    in.ifPresent("productName", trigger.productName);
    in.ifPresent("cookie", trigger.cookie);
    in.ifPresent("modifiers", trigger.modifiers);
    in.ifPresent("params", trigger.params);
}

void from_json(const Json& in, USBTrigger& trigger) {
    coding::readFields(in, trigger);
}

void encodeFields(coding::Fields& out, const TriggerType& trigger) {
    std::visit(
        [&](const auto& payload) { out.putCase(triggerCaseNames[trigger.index()], payload); },
        trigger);
}

void from_json(const Json& in, TriggerType& trigger) {
    const auto name = coding::payloadCase(in, triggerCaseNames);
    trigger = decodeCase(in, name);
}

void encodeFields(coding::Fields& out, const Launcher& launcher) {
    coding::put(out, "id", launcher.id);
    coding::put(out, "trigger", launcher.trigger);
    coding::putIfPresent(out, "editorRect", launcher.editorRect);
}

void decodeFields(coding::FieldReader& in, Launcher& launcher) {
    in.required("id", launcher.id);
    in.required("trigger", launcher.trigger);
    in.ifPresent("editorRect", launcher.editorRect);
}

void from_json(const Json& in, Launcher& launcher) {
    coding::readFields(in, launcher);
}

}  // namespace qivra
