#include "plugins/apps-windows-ui/ui-elements/InterfacePlugin.h"

#include <cmath>
#include <filesystem>

#include "platform/text/CaseInsensitive.h"
#include "platform/text/Trim.h"
#include "plugins/apps-windows-ui/accessibility/AccessibilityElements.h"
#include "plugins/apps-windows-ui/ui-elements/SearchTexts.h"
#include "plugins/input-text-scripts/CommandParameters.h"

namespace qivra::plugins {

using platform::AXElement;
using platform::AXStatus;

namespace {

constexpr std::int64_t pressCode = 0, setTextCode = 1, toggleCode = 2, radioCode = 3,
                       sliderCode = 4, clickCode = 5, readCode = 6, waitCode = 7;

std::string trimmedTitle(const AnyCodableMap& data) {
    return platform::trimmedWhitespace(firstString(data, {"title", "Title"}).value_or(""));
}

}  // namespace

InterfacePlugin::InterfacePlugin(platform::EventLoop& loop, platform::Accessibility& accessibility,
                                 platform::Workspace& workspace, FrontApplicationRecord& record,
                                 platform::PointerSynth& pointer, platform::KeySynth& keys,
                                 platform::Clipboard& clipboard, platform::ScriptHost& scripts,
                                 const platform::WindowServer* windows)
    : loop_(loop),
      ax_(accessibility),
      clipboard_(clipboard),
      search_(accessibility, workspace, record),
      actions_(loop, accessibility, workspace, pointer, keys, windows),
      sliders_(actions_, search_, scripts) {}

std::optional<std::string> InterfacePlugin::validate(const AnyCodableMap& data) const {
    const std::int64_t code = resolvedActionType(data);
    if (code < pressCode || code > waitCode) return unknownCommand;
    const auto trimmed = [&](std::initializer_list<std::string_view> keys) {
        return platform::trimmedWhitespace(firstString(data, keys).value_or(""));
    };
    if (trimmed({"title", "Title"}).empty() && trimmed({"identifier", "Identifier"}).empty())
        return "Enter a Title (the name on the button or field), or an Identifier.";
    const std::string path = trimmed({"applicationPath", "Application"});
    if (!path.empty() && !search_.runningApplication(path))
        return "\u201c" + std::filesystem::path(path).stem().string() +
               "\u201d is not running. Launch it, then click Test again.";
    return std::nullopt;
}

std::optional<std::string> InterfacePlugin::refusal() {
    const auto status = ax_.status();
    if (status.usable()) return std::nullopt;
    return platform::accessibilityRefusal(permissionNeed, status);
}

PluginResult InterfacePlugin::execute(const AnyCodableMap& data, std::stop_token stop) {
    if (auto message = validate(data)) return PluginResult::failure(*message);
    const std::int64_t code = resolvedActionType(data);
    if (auto message = refusal()) return PluginResult::failure(*message);
    if (code == waitCode) return waitForElement(data, stop);
    return performCommand(code, data, stop);
}

std::optional<platform::RunningApplication> InterfacePlugin::target(const AnyCodableMap& data) {
    return loop_.callOnMain([&] { return search_.targetApplication(data); });
}

PluginResult InterfacePlugin::performCommand(std::int64_t code, const AnyCodableMap& data,
                                             const std::stop_token& stop) {
    const AXElement element = search_.findElement(data, target(data));
    if (code == sliderCode) {
        const bool volume = loop_.callOnMain([&] { return sliders_.isOutputVolumeTarget(data); });
        PluginResult result = PluginResult::success();
        if (element) {
            result = sliders_.setSlider(element, data, stop);
            if (result.failureMessage() && volume) result = sliders_.setOutputVolume(data);
        } else {
            result = volume ? sliders_.setOutputVolume(data) : elementNotFoundResult(data);
        }
        return completedResult(std::move(result), data, "Set the slider.");
    }
    if (!element) return elementNotFoundResult(data);
    PluginResult result = PluginResult::success();
    switch (code) {
        case pressCode:
            result = press(element, stop);
            break;
        case setTextCode:
            result = setText(element, data, stop);
            break;
        case toggleCode:
            result = toggle(element, data, stop);
            break;
        case radioCode: {
            const auto selected = axIntegerAttribute(ax_, element, "AXValue");
            if (!selected || *selected == 0) result = press(element, stop);
            break;
        }
        case clickCode:
            result = actions_.clickElement(element, stop);
            break;
        case readCode:
            return readValue(element);
        default:
            return PluginResult::failure(unknownCommand);
    }
    return completedResult(std::move(result), data, "Did the UI Element command.");
}

PluginResult InterfacePlugin::press(const AXElement& element, const std::stop_token& stop) {
    if (ax_.performAction(element, "AXPress") == AXStatus::success) return PluginResult::success();
    return actions_.clickElement(element, stop);
}

PluginResult InterfacePlugin::completedResult(PluginResult result, const AnyCodableMap& data,
                                              const std::string& message) {
    if (result.kind() != PluginResult::Kind::success) return result;
    const std::string title = trimmedTitle(data);
    if (title.empty()) return PluginResult::successWithOutput(message);
    return PluginResult::successWithOutput(message + " \u201c" + title + "\u201d.");
}

PluginResult InterfacePlugin::elementNotFoundResult(const AnyCodableMap& data) {
    const std::string title = stringParameter(data, "title").value_or("");
    const std::string role =
        stringParameter(data, "role").value_or(defaultRole(resolvedActionType(data)));
    return PluginResult::failure(!title.empty() || !role.empty() ? notFound : nothingToFind);
}

double InterfacePlugin::waitTimeout(const AnyCodableMap& data) {
    std::optional<double> seconds;
    if (const AnyCodable* value = parameter(data, "timeout")) {
        switch (value->kind()) {
            case AnyCodable::Kind::Int:
            case AnyCodable::Kind::Bool:
            case AnyCodable::Kind::Double:
                seconds = value->doubleValue();
                break;
            default:
                if (const auto integer = value->intValue())
                    seconds = static_cast<double>(*integer);
                else if (const auto text = value->stringValue())
                    seconds = wholeDouble(*text);
        }
    }
    // NaN says nothing: the default, like an absent value.
    if (!seconds || std::isnan(*seconds)) seconds = defaultTimeout;
    return std::clamp(*seconds, shortestTimeout, longestTimeout);
}

PluginResult InterfacePlugin::waitForElement(const AnyCodableMap& data,
                                             const std::stop_token& stop) {
    const auto deadline = loop_.now() + platform::seconds(waitTimeout(data));
    if (loop_.now() >= deadline) return PluginResult::failure(waitTimedOut);
    while (true) {
        const bool found = search_.findElement(data, target(data)) != nullptr;
        if (found) break;
        if (!actions_.pause(probeInterval, stop)) return PluginResult::stopped();
        if (loop_.now() >= deadline) return PluginResult::failure(waitTimedOut);
    }
    const std::string title = trimmedTitle(data);
    if (title.empty()) return PluginResult::successWithOutput("The element appeared.");
    return PluginResult::successWithOutput("\u201c" + title + "\u201d appeared.");
}

PluginResult InterfacePlugin::setText(const AXElement& element, const AnyCodableMap& data,
                                      const std::stop_token& stop) {
    const std::string text = firstString(data, {"value", "Value", "text"}).value_or("");
    actions_.clickElement(element, stop);
    actions_.pause(beforeSetText, stop);
    ax_.setAttribute(element, "AXFocused", true);
    const bool taken = ax_.setAttribute(element, "AXValue", text) == AXStatus::success ||
                       ax_.setAttribute(element, "AXSelectedText", text) == AXStatus::success;
    if (taken && readableValue(ax_, element) == text) return PluginResult::success();
    if (auto selected = actions_.selectAll(); !selected)
        return PluginResult::failure(selected.explaining("Could not select the text to replace"));
    actions_.pause(aroundTyping, stop);
    const auto typed = actions_.typeUnicodeText(text);
    actions_.pause(aroundTyping, stop);
    readableValue(ax_, element);
    if (!typed) return PluginResult::failure(typed.explaining("Could not type the text"));
    return PluginResult::success();
}

std::optional<bool> InterfacePlugin::toggleWord(std::string_view value) {
    const std::string text = platform::lowercased(platform::trimmedWhitespace(value));
    if (text.empty()) return std::nullopt;
    for (const char* on : {"1", "true", "on", "yes", "checked"})
        if (text == on) return true;
    for (const char* off : {"0", "false", "off", "no", "unchecked"})
        if (text == off) return false;
    const std::string_view word = firstWord(text);
    if (word == "1" || word == "on" || word == "true") return true;
    if (word == "0" || word == "off" || word == "false") return false;
    return std::nullopt;
}

std::optional<bool> InterfacePlugin::desiredToggleState(const AnyCodableMap& data) {
    if (const AnyCodable* value = parameter(data, "value"))
        if (const auto number = value->intValue()) return *number != 0;
    if (const auto text = firstString(data, {"value", "Value"})) return toggleWord(*text);
    return std::nullopt;
}

std::optional<bool> InterfacePlugin::currentToggleState(const AXElement& element) {
    const auto value = ax_.attribute(element, "AXValue");
    if (const auto* flag = std::get_if<bool>(&value)) return *flag;
    if (const auto* number = std::get_if<double>(&value)) {
        if (!std::isfinite(*number)) return std::nullopt;
        return std::trunc(*number) != 0;
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        // Read as a "value" parameter would be: an integer text first.
        return desiredToggleState({{"value", *text}});
    }
    return std::nullopt;
}

PluginResult InterfacePlugin::toggle(const AXElement& element, const AnyCodableMap& data,
                                     const std::stop_token& stop) {
    const auto wanted = desiredToggleState(data);
    if (wanted && currentToggleState(element) == wanted) return PluginResult::success();
    if (ax_.performAction(element, "AXPress") != AXStatus::success)
        actions_.clickElement(element, stop);
    actions_.pause(afterToggle, stop);
    if (!wanted) return PluginResult::success();
    if (currentToggleState(element) == wanted) return PluginResult::success();
    actions_.clickElement(element, stop);
    actions_.pause(afterToggle, stop);
    if (currentToggleState(element) == wanted) return PluginResult::success();
    return PluginResult::failure(toggleFailed);
}

PluginResult InterfacePlugin::readValue(const AXElement& element) {
    const std::string text = readableValue(ax_, element);
    if (text.empty()) return PluginResult::failure(nothingToRead);
    clipboard_.setText(text);
    return PluginResult::successWithOutput(text);
}

}  // namespace qivra::plugins
